/*
 * Keeps the base placement and sizing, but keeps a twentieth of the view height free above the
 * text.
 */
#include "story/speech/NarrateSpeechStrategy.h"

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

NarrateSpeechStrategy::NarrateSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionNarrate)
{}

double NarrateSpeechStrategy::getYOffset() const
{
    return view.height / 20.0;
}

} // namespace quorvane
