#pragma once
// The scene data of story scenes: characters and sprites in maps by name
// and the speech bubble. It owns its entries; the nodes also belong to the
// story scene's tree. Made by the Setup frame, held by the story scene.
#include <map>

#include "story/executors/CharacterSceneData.h"
#include "story/executors/SceneData.h"

namespace quorvane {

class BaseSceneData : public SceneData {
public:
    std::shared_ptr<Character> getCharacterWithName(const std::string& name) const override;
    std::shared_ptr<CharacterSceneData> addCharacter(std::shared_ptr<Character> character,
                                                     const std::string& name) override;
    bool isAnimationToBeStoppedFor(const std::string& name) const override;
    void startAnimationFor(const std::string& name) override;
    std::uint64_t getAnimationGenerationFor(const std::string& name) const override;
    void stopAnimationFor(const std::string& name) override;
    void addSprite(std::shared_ptr<Node> sprite, const std::string& name) override;
    std::shared_ptr<Node> getSpriteWithName(const std::string& name) const override;
    void onBeforeExit() override;
    const std::shared_ptr<SpeechBubble>& speechBubble() const override { return bubble; }
    void setSpeechBubble(std::shared_ptr<SpeechBubble> value) override { bubble = std::move(value); }

    // The entry of the name, or nullptr.
    std::shared_ptr<CharacterSceneData> getCharacterScreenData(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<CharacterSceneData>>& getCharacters() const { return characters; }

private:
    std::map<std::string, std::shared_ptr<CharacterSceneData>> characters;
    std::map<std::string, std::shared_ptr<Node>> sprites;
    std::shared_ptr<SpeechBubble> bubble;
};

} // namespace quorvane
