#pragma once
// The Win32 window's own texts, as GBK bytes (the UTF-8 form of each is in
// its comment): what the backend draws itself where the system would draw
// its own words, in its own language. The program's texts are in
// app/app_texts.h.

namespace quorvel::ui::win32::texts {

// The question box's buttons.
inline constexpr char kYes[] = "\xCA\xC7";  // 是
inline constexpr char kNo[] = "\xB7\xF1";   // 否

}  // namespace quorvel::ui::win32::texts
