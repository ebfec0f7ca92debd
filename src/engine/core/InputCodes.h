/*
 * Compile-time indices into the tables of InputManager. The scancodes lie below its kKeyCount, the
 * pad buttons below kButtonCount and the axes below kAxisCount, so its range checks let them
 * through. Each group indexes a table of its own, and numbers repeat between groups: 0 is both
 * kPadButtonA and kAxisLeftX, so a code must go to the query of its own kind.
 */
#pragma once
// The keyboard scancodes and pad buttons and axes the game asks the input
// manager about, by the numbers its tables use (SDL's).

inline constexpr int kScancodeA = 4;
inline constexpr int kScancodeD = 7;
inline constexpr int kScancodeG = 10;
inline constexpr int kScancodeH = 11;
inline constexpr int kScancodeK = 14;
inline constexpr int kScancodeM = 16;
inline constexpr int kScancodeN = 17;
inline constexpr int kScancodeS = 22;
inline constexpr int kScancodeW = 26;
inline constexpr int kScancodeReturn = 40;
inline constexpr int kScancodeEscape = 41;
inline constexpr int kScancodeBackspace = 42;
inline constexpr int kScancodeSpace = 44;
inline constexpr int kScancodeF4 = 61;
inline constexpr int kScancodeRight = 79;
inline constexpr int kScancodeLeft = 80;
inline constexpr int kScancodeDown = 81;
inline constexpr int kScancodeUp = 82;
inline constexpr int kScancodeLeftShift = 225;

inline constexpr int kPadButtonA = 0;
inline constexpr int kPadButtonB = 1;
inline constexpr int kPadButtonX = 2;
inline constexpr int kPadButtonStart = 6;
inline constexpr int kPadRightShoulder = 10;
inline constexpr int kPadDpadUp = 11;
inline constexpr int kPadDpadDown = 12;
inline constexpr int kPadDpadLeft = 13;
inline constexpr int kPadDpadRight = 14;

// SDL's vertical stick axis grows downwards, so a stick pushed up reads negative.
inline constexpr int kAxisLeftX = 0;
inline constexpr int kAxisLeftY = 1;
