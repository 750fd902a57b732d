#pragma once
// What the challenge screens show that the challenge data does not carry itself: the icon of a
// challenge's item (the item's picture of the built-in art, an hourglass for an item without
// one), the decoration shown with a challenge (the template "Main.Stickers.<item>", none when
// the content has no such template), the time text ("120 Sec": the number, a space and the
// "Sec" text; the word is left out when the sheets lack it) and the colour block the challenge
// buttons use.
#include <string>

#include "game/core/CoreTypes.h"
#include "game/core/EpisodeData.h"
#include "platform/ui/Selectable.h"

namespace Platform {
struct Template;
class SceneObject;
}  // namespace Platform

namespace Quillmere::ChallengeArt {

SpritePtr Icon(const std::string& itemName);
const Platform::Template* StickerPack(const ChallengeData& challenge);
// Makes the challenge's decoration under holder; null when there is none (or no holder).
Platform::SceneObject* MakeStickerPack(const ChallengeData& challenge, Platform::SceneObject* holder);
std::string TimeText(int seconds);
// Every state in the main colour but the pressed one, which is white; a fast fade.
Platform::Selectable::ColorBlock ButtonColors(Platform::Color main);

}  // namespace Quillmere::ChallengeArt
