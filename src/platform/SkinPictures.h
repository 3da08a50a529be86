#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

class QWidget;

namespace platform {

// What a skin picture stands for; each is one file of the skin's "images" folder.
enum class SkinPicture {
    Run,
    New,
    Modify,
    Delete,
    Up,
    Down,
    Exit,
    Save,
    Test,
    Print,
    Web,
    Cancel,
    Help,
    Logo
};

// The skin as a service: each window asks for the pictures of its own controls by what they
// stand for, and they show them from the moment the skin is put on (at once, when it already
// is). A button shows its picture as its icon, a label whole. So no window names another's
// controls, and a control keeps its picture whatever it is called.
class SkinPictures {
public:
    struct Request {
        QWidget* control;
        SkinPicture picture;
    };
    static void ask(std::initializer_list<Request> requests);
    // Loads the pictures of the skin in this folder and gives them to every control that
    // asked. A picture whose file is missing leaves its controls as they are.
    static void put_on(const QString& skin_folder);
    // The picture the control asked for, if it asked.
    static std::optional<SkinPicture> asked_by(const QWidget* control);
    // The picture's file name in the skin's "images" folder.
    static QString file_name(SkinPicture picture);
};

} // namespace platform
