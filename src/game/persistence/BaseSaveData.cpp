#include "game/persistence/BaseSaveData.h"

namespace VeskSaveSystem {

BaseSaveData::LikePlayerPrefsData& BaseSaveData::LikePlayerPrefs() { return *GetData<LikePlayerPrefsData>("PlayerPrefs"); }

}  // namespace VeskSaveSystem
