#pragma once
// Tags on scene objects that trigger contacts compare by equality.
namespace game::tags {

inline constexpr char Player[] = "Player";                // the car
inline constexpr char Border[] = "Border";                // road edge: crashes the car
inline constexpr char Stone[] = "Stone";                  // crashes the car
inline constexpr char Platform[] = "Platform";            // road block: crashes the car
inline constexpr char Coin[] = "Coin";                    // picked up
inline constexpr char Enter[] = "Enter";                  // grows the level road by one segment
inline constexpr char LevelComplete[] = "LevelComplete";  // the level's finish

}  // namespace game::tags
