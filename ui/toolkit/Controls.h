#pragma once
// The controls a window holds: buttons, labels, text boxes and the picture control. A backend
// makes them (Window::AddButton, ...); the forms keep references, valid for the window's life.
//
// Tab order is the order in which a window's controls are added. Buttons and text boxes take
// the focus; labels and pictures never do.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Colour.h"
#include "Font.h"
#include "PictureId.h"
#include "ReportTargets.h"
#include "Units.h"

namespace Toolkit {

// A caption's "&" marks the access key: "&Split" underlines the S and Alt+S presses the button.
// On a label, the access key moves the focus to the next control in tab order that takes it.

struct ButtonSettings {
    std::string name;  // the control's name, e.g. "cmdSplit"
    Placement placement;
    std::string caption;
    std::optional<Font> font;  // none: the window's default font
};

struct LabelSettings {
    std::string name;
    Placement placement;
    std::string caption;
    Font font;
    Colour backColour = Colour::Rgb(255, 255, 255);  // the background is opaque
    Colour foreColour = Colour::Rgb(0, 0, 0);
    bool singleBorder = false;
    bool centred = false;   // each line centred; otherwise left-aligned
    bool autoSize = false;  // resizes itself to fit its text, its top-left corner staying put
    bool visible = true;
    // The control, added before this label, that the label names for assistive technology: a
    // screen reader reads the label's caption as that control's name ("Selected File").
    std::string namesControl;
    // A status line: assistive technology is told of each text it is given, as it comes, so a
    // screen reader speaks the outcome of the work without the user looking for it.
    bool statusLine = false;
};

struct TextBoxSettings {
    std::string name;
    Placement placement;
    bool multiLine = false;
    bool scrollBars = false;  // both scroll bars; lines are then not wrapped
    bool locked = false;      // the user can select, copy and scroll, but not change the text
    // None: the toolkit's default text colour. A colour that would not read on the box's
    // background gives way to black or white, as a label's does (ReadableTextColour).
    std::optional<Colour> foreColour;
};

struct PictureBoxSettings {
    std::string name;
    Placement placement;  // with stretching on, the control keeps this size whatever the picture's
    PictureId picture = PictureId::Tile;
    bool visible = true;
};

class Control {
public:
    virtual ~Control() = default;
    virtual const std::string& Name() const = 0;
    virtual Twips Width() const = 0;
    virtual Twips Height() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

class Button : public Control {
public:
    virtual void SetClickHandler(std::function<void()> handler) = 0;
};

// A label is also the engine's status label: it sets the label's text.
class Label : public Control, public StatusLabel {
public:
    // Lines are separated by CR LF.
    virtual const std::string& Text() const = 0;
    virtual void SetClickHandler(std::function<void()> handler) = 0;

    // The status's lines (a split's size report, a join's success), then a line for each note;
    // an auto-size label keeps each note to one line (LabelFit.h).
    void SetTextWithNotes(const std::string& status, const std::vector<ReportNote>& notes) override
    {
        std::string text = status;
        for (const ReportNote& note : notes)
            text += "\r\n" + note.text;
        SetReportText(text, LineCountOf(status));
    }

protected:
    // A text of which only the first `wrappedLines` lines may be broken; by default as SetText.
    virtual void SetReportText(const std::string& text, std::size_t wrappedLines)
    {
        (void)wrappedLines;
        SetText(text);
    }

private:
    static std::size_t LineCountOf(const std::string& text)
    {
        std::size_t lines = 1;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        return lines;
    }
};

class TextBox : public Control {
public:
    // Lines are separated by CR LF.
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

class PictureBox : public Control {
public:
    virtual PictureId Picture() const = 0;
};

}  // namespace Toolkit
