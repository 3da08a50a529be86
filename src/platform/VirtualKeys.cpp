/*
 * Turns the platform's facts about one key event into a Windows virtual-key code. virtual_key
 * tries the keypad first. It then takes by_layout when the layout is known and an X keycode is
 * present. Otherwise it uses the Qt key, the US letter at a non-Latin letter's place, the keycode
 * table, and last a table of Qt keys. Every helper returns 0 for "no answer", which sends the
 * caller on to the next step. The tables are function-local statics, built on first use.
 */
#include "platform/VirtualKeys.h"

#include <QChar>
#include <Qt>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace platform {

namespace {

constexpr quint32 scan_keypad_decimal = 91;
constexpr int vk_decimal = 110;

// Keypad digits are 96 and up: Qt::Key_7 gives 96 + 7 = 103. Any key missing from the table
// returns 0, so virtual_key goes on to the other rules.
int keypad_key(int qt_key, quint32 scan) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return 96 + (qt_key - Qt::Key_0);
    // Layouts type "." or "," on it (de, br, ru ...); Windows calls it the decimal key on
    // all of them. Without Num Lock it stays Delete.
    if (scan == scan_keypad_decimal && (qt_key == Qt::Key_Period || qt_key == Qt::Key_Comma))
        return vk_decimal;
    // Without Num Lock the keypad reports navigation keys, and these get the same codes as the
    // main block's Home, End, arrows and so on.
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Clear, 12},  {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
        {Qt::Key_Comma, 108}, {Qt::Key_Minus, 109},    {Qt::Key_Period, 110},
        {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},     {Qt::Key_Return, 13},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
        {Qt::Key_Home, 36},   {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},  {Qt::Key_Down, 40},      {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46}, {Qt::Key_NumLock, 144},
    };
    const auto it = table.find(qt_key);
    return it == table.end() ? 0 : it->second;
}

constexpr quint32 scan_pause = 127;
constexpr int vk_cancel = 3, vk_pause = 19;

// The Latin letter at an X keycode's place on a US keyboard, 0 off the letter rows.
int letter_at(quint32 scan) {
    // Each row is listed from its first keycode: keycode 25 is row 0, index 1, 'W'; keycode 38 is
    // row 1, index 0, 'A'.
    static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr quint32 first[] = {24, 38, 52};
    for (int r = 0; r < 3; ++r) {
        // The start is checked first, so the unsigned subtraction never wraps for a keycode below
        // the row.
        if (scan >= first[r] && scan - first[r] < rows[r].size())
            return rows[r][scan - first[r]];
    }
    return 0;
}

// The punctuation codes by the character they stand for: the first four Windows keeps on
// the key typing it on every layout, the others are the keys of a US keyboard.
int punctuation_key(char32_t c, bool us_layout) {
    // The two lists pair up by index; '+' and '=' both give 187.
    static constexpr std::u32string_view characters = U"+,-.;=/`[\\]'";
    static constexpr int codes[] = {187, 188, 189, 190, 186, 187, 191, 192, 219, 220, 221, 222};
    static_assert(std::size(codes) == characters.size());
    const std::size_t at = characters.find(c);
    // find() returns npos for a character not in the list, which is above either limit, so it
    // yields 0. Off US layouts only indices 0 to 3 count: ';' at index 4 gives 0 there.
    return at < (us_layout ? characters.size() : 4) ? codes[at] : 0;
}

// A letter key of a layout whose letters are not Latin.
bool is_other_script_letter(int qt_key) {
    // Qt's special keys lie far above 0xFFFF and ASCII keys are at or below 0x7F, so only a
    // non-ASCII character fitting one QChar is tested.
    if (qt_key <= 0x7F || qt_key > 0xFFFF)
        return false;
    const QChar c{char16_t(qt_key)};
    return c.isLetter() && c.script() != QChar::Script_Latin;
}

// X keycodes (evdev + 8) of keys whose code depends on their place on the keyboard.
int scan_key(quint32 scan, bool ctrl) {
    // Keycode 10 gives '1' and keycode 18 gives '9'. Keycode 19, the '0' key, is in the table
    // below because it does not follow on from '9' in code order.
    if (scan >= 10 && scan <= 18)
        return '1' + int(scan - 10); // digit row 1..9
    if (scan >= 67 && scan <= 76)
        return 112 + int(scan - 67); // F1..F10
    if (scan >= 191 && scan <= 202)
        return 124 + int(scan - 191); // F13..F24
    // Left and right modifiers share a code, for example 50 and 62 both give 16. F11 and F12 are
    // listed here because their keycodes do not follow F10's.
    static const std::unordered_map<quint32, int> table = {
        {19, '0'}, {9, 27},   {22, 8},   {23, 9},   {36, 13},  {65, 32},   {66, 20},  {50, 16},
        {62, 16},  {37, 17},  {105, 17}, {64, 18},  {108, 18}, {20, 189},  {21, 187}, {34, 219},
        {35, 221}, {47, 186}, {48, 222}, {49, 192}, {51, 220}, {59, 188},  {60, 190}, {61, 191},
        {95, 122}, {96, 123}, {77, 144}, {78, 145}, {107, 44}, {110, 36},  {111, 38}, {112, 33},
        {113, 37}, {114, 39}, {115, 35}, {116, 40}, {117, 34}, {118, 45},  {119, 46}, {133, 91},
        {134, 92}, {135, 93}, {63, 106}, {82, 109}, {86, 107}, {106, 111}, {104, 13},
    };
    // Ctrl+Pause is Break, for which Qt has no key.
    if (scan == scan_pause)
        return ctrl ? vk_cancel : vk_pause;
    const auto it = table.find(scan);
    return it == table.end() ? 0 : it->second;
}

// Shifted symbols fall back to the US key that types them: Qt::Key_Exclam gives '1', Qt::Key_Colon
// gives 186.
int qt_key_fallback(int qt_key, bool ctrl) {
    if (qt_key == Qt::Key_Pause && ctrl)
        return vk_cancel;
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return '0' + (qt_key - Qt::Key_0);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return 112 + (qt_key - Qt::Key_F1);
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Cancel, 3},        {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},       {Qt::Key_Clear, 12},         {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},        {Qt::Key_Shift, 16},         {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},          {Qt::Key_AltGr, 18},         {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},        {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},      {Qt::Key_End, 35},
        {Qt::Key_Home, 36},         {Qt::Key_Left, 37},          {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},        {Qt::Key_Down, 40},          {Qt::Key_Select, 41},
        {Qt::Key_Printer, 42},      {Qt::Key_Execute, 43},       {Qt::Key_Print, 44},
        {Qt::Key_SysReq, 44},       {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46},
        {Qt::Key_Help, 47},         {Qt::Key_Meta, 91},          {Qt::Key_Super_L, 91},
        {Qt::Key_Super_R, 92},      {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},       {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222},  {Qt::Key_QuoteDbl, 222},     {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'},   {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},  {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},    {Qt::Key_ParenRight, '0'},
        {Qt::Key_Play, 250},        {Qt::Key_Zoom, 251},
    };
    const auto it = table.find(qt_key);
    return it == table.end() ? 0 : it->second;
}

// Unlike scan_key's range test, this includes keycode 19, so '0' also goes by place.
bool digit_row(quint32 scan) {
    return scan >= 10 && scan <= 19;
}

int by_layout(const KeyEventFacts& facts) {
    const LayoutKey& key = facts.layout;
    const quint32 scan = facts.scan_code;
    // Place comes first here, so a layout whose first level on the digit row carries symbols still
    // yields '0' to '9'.
    if (digit_row(scan))
        return scan_key(scan, facts.ctrl);
    // Before letter_key, so a non-Latin layout's letter keys take the US letter at their place
    // rather than anything their character might name.
    if (!key.latin_letters) {
        if (const int vk = letter_at(scan))
            return vk;
    }
    if (const int vk = letter_key(key.unshifted))
        return vk;
    if (const int vk = punctuation_key(key.unshifted, key.us_based))
        return vk;
    if (const int vk = scan_key(scan, facts.ctrl))
        return vk;
    // Keys off the position table (the one left of Z ...): the Qt key of what they type
    // unshifted, so Shift cannot change them.
    if (key.unshifted != 0 && key.unshifted <= 0xFFFF)
        return qt_key_fallback(int(QChar::toUpper(key.unshifted)), facts.ctrl);
    return qt_key_fallback(facts.qt_key, facts.ctrl);
}

} // namespace

// Upper-casing first lets either case count: 'e' gives 'E', which is 69.
int letter_key(char32_t c) {
    const char32_t upper = QChar::toUpper(c);
    return upper >= U'A' && upper <= U'Z' ? int(upper) : 0;
}

int virtual_key(const KeyEventFacts& facts) {
    // The keypad is checked before the layout, so Num Lock (carried by the Qt key) decides a
    // keypad key even on a known layout.
    if (facts.keypad) {
        if (const int vk = keypad_key(facts.qt_key, facts.scan_code))
            return vk;
    }
    // A zero keycode means no X keycode, and the layout route needs one to place keys.
    if (facts.layout.known && facts.scan_code != 0)
        return by_layout(facts);
    if (facts.qt_key >= Qt::Key_A && facts.qt_key <= Qt::Key_Z)
        return 'A' + (facts.qt_key - Qt::Key_A);
    // Only reached without layout facts; such a letter then takes the US letter at its keycode's
    // place, if it has one.
    if (is_other_script_letter(facts.qt_key)) {
        if (const int vk = letter_at(facts.scan_code))
            return vk;
    }
    if (facts.scan_code != 0) {
        if (const int vk = scan_key(facts.scan_code, facts.ctrl))
            return vk;
    }
    return qt_key_fallback(facts.qt_key, facts.ctrl);
}

} // namespace platform
