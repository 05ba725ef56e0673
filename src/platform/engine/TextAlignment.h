#pragma once
// How label text lines up in its box, across and down.

namespace quorvane {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

} // namespace quorvane
