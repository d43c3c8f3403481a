#pragma once
// The program's own texts, as GBK bytes (the UTF-8 form of each is in its
// comment). The profile's keys are in profile/profile_keys.h.

namespace quorvel::patching::texts {

// Start-up.
inline constexpr char kInitFailed[] = "\xB3\xF5\xCA\xBC\xBB\xAF\xCA\xA7\xB0\xDC!";  // 初始化失败!
inline constexpr char kInitFailedTitle[] = "\xCC\xE1\xCA\xBE";                      // 提示
// 配置文件读取失败,联系我---> 飞信:
inline constexpr char kProfileMissing[] =
    "\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC,"
    "\xC1\xAA\xCF\xB5\xCE\xD2---> \xB7\xC9\xD0\xC5:";
// → 未找到配置文件: (the profile's path follows)
inline constexpr char kProfileLookedFor[] = "\xA1\xFA \xCE\xB4\xD5\xD2\xB5\xBD\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE:";
// The banner's two fragments, kept as the hex text of their GBK bytes:
// "→ 软件主程序 " and " by KESTOW       软件配置文件 ".
inline constexpr char kBannerHeadHex[] = "A1FA20C8EDBCFED6F7B3CCD0F220";
inline constexpr char kBannerTailHex[] =
    "206279204B4553544F5720202020202020C8EDBCFEC5E4D6C3CEC4BCFE20";
inline constexpr char kBuildDate[] = "2012.8.12";
inline constexpr char kArrow[] = "\xA1\xFA ";  // → and a blank

// → 请先打开修改文件,支持拖放!
inline constexpr char kOpenFirst[] =
    "\xA1\xFA \xC7\xEB\xCF\xC8\xB4\xF2\xBF\xAA\xD0\xDE\xB8\xC4\xCE\xC4\xBC\xFE,"
    "\xD6\xA7\xB3\xD6\xCD\xCF\xB7\xC5!";
// → 打开文件失败,可能被其它文件占用中!
inline constexpr char kOpenFailed[] =
    "\xA1\xFA \xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE\xCA\xA7\xB0\xDC,"
    "\xBF\xC9\xC4\xDC\xB1\xBB\xC6\xE4\xCB\xFC\xCE\xC4\xBC\xFE\xD5\xBC\xD3\xC3\xD6\xD0!";
// → 已读取到修改文件,请点选相应的[选项]即可修改!
inline constexpr char kTargetLoaded[] =
    "\xA1\xFA \xD2\xD1\xB6\xC1\xC8\xA1\xB5\xBD\xD0\xDE\xB8\xC4\xCE\xC4\xBC\xFE,"
    "\xC7\xEB\xB5\xE3\xD1\xA1\xCF\xE0\xD3\xA6\xB5\xC4[\xD1\xA1\xCF\xEE]"
    "\xBC\xB4\xBF\xC9\xD0\xDE\xB8\xC4!";
// → 定位地址超出文件范围!
inline constexpr char kOutOfRange[] =
    "\xA1\xFA \xB6\xA8\xCE\xBB\xB5\xD8\xD6\xB7\xB3\xAC\xB3\xF6\xCE\xC4\xBC\xFE\xB7\xB6\xCE\xA7!";
// → 获取定位地址失败!
inline constexpr char kPositionFailed[] =
    "\xA1\xFA \xBB\xF1\xC8\xA1\xB6\xA8\xCE\xBB\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC!";

// The checksum, when its rule is refused or its write fails: the option's
// bytes are written all the same.
// → 效验值位置超出文件范围,未写入!
inline constexpr char kChecksumPastEnd[] =
    "\xA1\xFA \xD0\xA7\xD1\xE9\xD6\xB5\xCE\xBB\xD6\xC3\xB3\xAC\xB3\xF6\xCE\xC4\xBC\xFE"
    "\xB7\xB6\xCE\xA7,\xCE\xB4\xD0\xB4\xC8\xEB!";
// → 效验范围结尾在起点之前,未写入!
inline constexpr char kChecksumRangeReversed[] =
    "\xA1\xFA \xD0\xA7\xD1\xE9\xB7\xB6\xCE\xA7\xBD\xE1\xCE\xB2\xD4\xDA\xC6\xF0\xB5\xE3"
    "\xD6\xAE\xC7\xB0,\xCE\xB4\xD0\xB4\xC8\xEB!";
// → 效验值写入失败!
inline constexpr char kChecksumWriteFailed[] =
    "\xA1\xFA \xD0\xA7\xD1\xE9\xD6\xB5\xD0\xB4\xC8\xEB\xCA\xA7\xB0\xDC!";

// Pieces of the result line: 0x1A0 --> EB90  name  [label]  --OK--
inline constexpr char kResultHexPrefix[] = "0x";
inline constexpr char kResultArrow[] = " --> ";
inline constexpr char kResultBeforeName[] = "  ";
inline constexpr char kResultBeforeLabel[] = "  [";
inline constexpr char kResultOk[] = "]  --OK--";
inline constexpr char kResultFail[] = "]  --Fail--";

// The window: its context menu's entries, in the order shown, and the open
// dialog's pair that offers every file.
inline constexpr char kMenuUndo[] = "\xB3\xB7\xCF\xFA\xC9\xCF\xD2\xBB\xB4\xCE\xD0\xDE\xB8\xC4";  // 撤销上一次修改
inline constexpr char kMenuRestore[] = "\xBB\xB9\xD4\xAD\xD4\xAD\xCA\xBC\xCE\xC4\xBC\xFE";  // 还原原始文件
// 打开备份所在文件夹
inline constexpr char kMenuShowBackupFolder[] =
    "\xB4\xF2\xBF\xAA\xB1\xB8\xB7\xDD\xCB\xF9\xD4\xDA\xCE\xC4\xBC\xFE\xBC\xD0";
inline constexpr char kMenuCopyLog[] = "\xB8\xB4\xD6\xC6\xC8\xD5\xD6\xBE";  // 复制日志
inline constexpr char kDialogAllFiles[] = "\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE (*.*)";  // 所有文件 (*.*)
inline constexpr char kDialogAllFilesPattern[] = "*.*";

}  // namespace quorvel::patching::texts
