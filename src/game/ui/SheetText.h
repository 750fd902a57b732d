#pragma once
// Puts the text sheets' words for a key on a label, for the windows whose words are laid out in
// the scene: a key the sheets lack (or leave empty) keeps the scene's own words.
#include <string>

namespace Platform {
class Text;
}

namespace Quillmere {

// True when the label now shows the sheets' text; a null label is left alone.
bool ShowSheetText(Platform::Text* label, const std::string& key);

}  // namespace Quillmere
