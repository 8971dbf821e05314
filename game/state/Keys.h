// The preferences keys the game's behaviours write and read. The other kinds of entries are
// built at run time: a priced item's key comes from its `Save` field, a car's engine model
// index is stored under the car's object name, and the vehicle kit's tuned values under the
// car's name with the kit's suffixes ("_MaximumSpeed", "_MaximumTorque", ...). Car object
// names must differ from these keys and from every `Save` text, or two uses share one entry.
#pragma once

namespace game::keys {

// The money balance (can fall below 0). Default 0.
inline constexpr const char* MoneyBalance = "MoneyBalance";
// Index of the chosen car in the garage's car list and every level's template list. Default 0.
inline constexpr const char* SelectedCharacter = "selectedCharacter";
// Index of the chosen paint, one entry for all cars. Default 0.
inline constexpr const char* PaintIndex = "Ind";
// Advert occasions counted since the last try to show an interstitial, kept across scenes and
// runs so that every 25th occasion of normal play tries one. Default: the pacer's scene data.
inline constexpr const char* AdOccasions = "AdOccasions";

}  // namespace game::keys
