/*
 * Maps Windows virtual-key codes to the names users see, and builds the Ctrl/Alt/Shift prefix of a
 * combination. The name table is built once, on the first key_name call, from a fixed list plus
 * generated ranges for digits, keypad digits, letters and function keys.
 */
#include "keys/KeyNames.h"

#include <QStringList>
#include <array>

namespace keys {

namespace {

// Codes that no entry or range covers keep an empty name. The recorder's append_to_sequence skips
// such names.
std::array<QString, 255> build_names() {
    std::array<QString, 255> n{};
    const std::pair<int, const char*> fixed[] = {
        {3, "Cancel"},        {8, "Backspace"},     {9, "Tab"},
        {12, "Clear"},        {13, "Enter"},        {19, "Pause"},
        {20, "Capslock"},     {27, "Escape"},       {32, "Space"},
        {33, "Pageup"},       {34, "Pagedown"},     {35, "End"},
        {36, "Home"},         {37, "Left"},         {38, "Up"},
        {39, "Right"},        {40, "Down"},         {41, "Select"},
        {42, "Print"},        {43, "Execute"},      {44, "PrintScreen"},
        {45, "Insert"},       {46, "Delete"},       {47, "Help"},
        {91, "Windows menu"}, {92, "Windows menu"}, {93, "Application key"},
        {106, "Multiply"},    {107, "Add"},         {108, ","},
        {109, "Subtract"},    {110, "Decimal"},     {111, "Divide"},
        {144, "Num Lock"},    {145, "Scroll"},      {186, ";"},
        {187, "="},           {188, ","},           {189, "-"},
        {190, "."},           {191, "/"},           {192, "`"},
        {219, "["},           {220, "\\"},          {221, "]"},
        {222, "'"},           {229, "Process"},     {246, "Attn"},
        {247, "Crsel"},       {248, "Exsel"},       {249, "Erase EOF"},
        {250, "Play"},        {251, "Zoom"},        {253, "PA1"},
        {254, "Clear"},
    };
    for (const auto& [code, name] : fixed)
        n[code] = QString::fromLatin1(name);
    // For the digit row, code 48+d gives "d". For the keypad, code 96+d gives "#d", so code 101 is
    // "#5".
    for (int d = 0; d <= 9; ++d) {
        n[48 + d] = QString::number(d);
        n[96 + d] = QStringLiteral("#") + QString::number(d);
    }
    // Letter codes equal their ASCII capitals, so 65 gives "A".
    for (int c = 'A'; c <= 'Z'; ++c)
        n[c] = QString(QChar(c));
    // F1 is code 112 and F24 is code 135.
    for (int f = 1; f <= 24; ++f)
        n[111 + f] = QStringLiteral("F") + QString::number(f);
    return n;
}

} // namespace

QString key_name(int code) {
    static const std::array<QString, 255> names = build_names();
    // Any code outside 0..254, including 255 and negatives, gives an empty name.
    return code >= 0 && code < 255 ? names[code] : QString();
}

// The order is fixed as Ctrl, Alt, Shift. No held modifier gives an empty string.
QString modifier_prefix(const modifier_set& held) {
    QStringList parts;
    if (held.ctrl)
        parts << QStringLiteral("Ctrl");
    if (held.alt)
        parts << QStringLiteral("Alt");
    if (held.shift)
        parts << QStringLiteral("Shift");
    return parts.join('+');
}

} // namespace keys
