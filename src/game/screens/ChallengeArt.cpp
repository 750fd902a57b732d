/*
 * Stateless helpers the challenge screens share, turning a challenge's item name, time or colour
 * into something a widget can show.
 */
#include "game/screens/ChallengeArt.h"

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/render/SpriteLoader.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere::ChallengeArt {

SpritePtr Icon(const std::string& itemName) {
    // An empty name skips the lookup and, like a name without a picture, ends at the hourglass.
    if (SpritePtr sprite = itemName.empty() ? nullptr : Platform::SpriteLoader::Find(itemName)) return sprite;
    return Platform::SpriteLoader::Find("Hourglass");
}

const Platform::Template* StickerPack(const ChallengeData& challenge) {
    if (challenge.ItemName.empty()) return nullptr;
    return Platform::Assets::Get().FindTemplate("Main.Stickers." + challenge.ItemName);
}

Platform::SceneObject* MakeStickerPack(const ChallengeData& challenge, Platform::SceneObject* holder) {
    // The holder is tested first, so nothing is looked up or made without a parent to hold it.
    const Platform::Template* t = holder ? StickerPack(challenge) : nullptr;
    return t ? Platform::Instantiate(*t, holder) : nullptr;
}

std::string TimeText(int seconds) {
    std::string word;
    Platform::Localization::Current().TryGet("Sec", word);
    return Platform::Format("{0} {1}", seconds, word);
}

Platform::Selectable::ColorBlock ButtonColors(Platform::Color main) {
    Platform::Selectable::ColorBlock block;
    // A disabled button keeps the main colour too, so its colour alone does not tell that it
    // cannot be pressed.
    block.normalColor = block.highlightedColor = block.selectedColor = block.disabledColor = main;
    block.pressedColor = Platform::Color::White();
    block.colorMultiplier = 1;
    block.fadeDuration = 0.1f;
    return block;
}

}  // namespace Quillmere::ChallengeArt
