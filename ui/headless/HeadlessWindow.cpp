/*
 * Stands in for a real window in tests: it owns its controls, raises events on request and turns
 * drawing into a list of operations. Click, Paint and RequestClose pass the stored handler to the
 * backend's RunEvent with the kind of event. During Paint the handler calls back into DrawBox and
 * DrawPicture, which throw at other times. The window has to be shown before a Click, and Unload
 * ends clicking.
 */
#include "HeadlessWindow.h"

#include "HeadlessBackend.h"

namespace HeadlessUi {

using namespace Toolkit;

HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, WindowSettings settings)
    : m_backend(backend), m_settings(std::move(settings))
{
}

HeadlessWindow::~HeadlessWindow()
{
    // After Unload this is a second call for the same window, so Unregister has to accept one it
    // has already dropped.
    m_backend.Unregister(*this);
}

template <class T>
T& HeadlessWindow::Find(const std::string& name) const
{
    for (const auto& control : m_controls) {
        if (control->Name() == name) {
            // The first control of that name decides: if it is of another type the search stops
            // with an error that tells a wrong kind from a missing name.
            if (auto* found = dynamic_cast<T*>(control.get()))
                return *found;
            throw HeadlessScriptError(m_settings.name + "." + name + " is another kind of control");
        }
    }
    throw HeadlessScriptError(m_settings.name + " has no control " + name);
}

std::vector<Placement> HeadlessWindow::ShownPlaces(const std::string& except) const
{
    std::vector<Placement> places;
    for (const auto& control : m_controls) {
        if (control->Name() == except || !control->Visible())
            continue;
        // Place() belongs to the HeadlessControl template, which has no base common to all its
        // instantiations, so each concrete type is tried in turn. A new kind of control that
        // labels must stay above needs a branch here.
        if (const auto* button = dynamic_cast<const HeadlessButton*>(control.get()))
            places.push_back(button->Place());
        else if (const auto* label = dynamic_cast<const HeadlessLabel*>(control.get()))
            places.push_back(label->Place());
        else if (const auto* box = dynamic_cast<const HeadlessTextBox*>(control.get()))
            places.push_back(box->Place());
    }
    return places;
}

HeadlessButton& HeadlessWindow::FindButton(const std::string& name) const
{
    return Find<HeadlessButton>(name);
}

HeadlessLabel& HeadlessWindow::FindLabel(const std::string& name) const
{
    return Find<HeadlessLabel>(name);
}

HeadlessTextBox& HeadlessWindow::FindTextBox(const std::string& name) const
{
    return Find<HeadlessTextBox>(name);
}

HeadlessPictureBox& HeadlessWindow::FindPictureBox(const std::string& name) const
{
    return Find<HeadlessPictureBox>(name);
}

void HeadlessWindow::Click(const std::string& controlName)
{
    // Script mistakes throw before any event is raised, so a failed click runs no handler.
    if (!m_loaded || !m_visible)
        throw HeadlessScriptError("A click on " + controlName + " of " + m_settings.name + ", which is not shown");
    const Control* control = nullptr;
    std::function<void()> handler;
    for (const auto& candidate : m_controls) {
        if (candidate->Name() != controlName)
            continue;
        control = candidate.get();
        // Text boxes and picture boxes have no click handler; for them the handler stays empty and
        // the event is still raised.
        if (const auto* button = dynamic_cast<const HeadlessButton*>(control))
            handler = button->ClickHandler();
        else if (const auto* label = dynamic_cast<const HeadlessLabel*>(control))
            handler = label->ClickHandler();
    }
    if (control == nullptr)
        throw HeadlessScriptError(m_settings.name + " has no control " + controlName);
    if (!control->Visible())
        throw HeadlessScriptError("A click on " + m_settings.name + "." + controlName + ", which is hidden");
    // A copy: the handler may unload this window, which then goes once the event is over.
    m_backend.RunEvent(EventPolicy::EventKind::Input, handler);
}

const std::vector<DrawOperation>& HeadlessWindow::Paint()
{
    // The returned list is this member, so the next Paint overwrites it; a test comparing two
    // paints must copy the first.
    m_drawn.clear();
    m_painting = true;
    m_backend.RunEvent(EventPolicy::EventKind::Paint, m_paint);
    m_painting = false;
    return m_drawn;
}

void HeadlessWindow::RequestClose()
{
    // Logged before the handler runs, so the request comes ahead of whatever the handler logs.
    // Closing is left to the handler: nothing here hides or unloads the window.
    m_backend.Record(m_settings.name + " CloseRequest" + (m_close ? "" : " refused"));
    m_backend.RunEvent(EventPolicy::EventKind::Input, m_close);
}

Button& HeadlessWindow::AddButton(const ButtonSettings& settings)
{
    m_controls.push_back(std::make_unique<HeadlessButton>(m_backend, m_settings.name, settings));
    // The reference stays good while more controls are added, since the vector moves only the
    // pointers and not the controls.
    return static_cast<Button&>(*m_controls.back());
}

Label& HeadlessWindow::AddLabel(const LabelSettings& settings)
{
    // The name is captured by value because the settings reference may be gone when the label
    // asks. Capturing this is sound as the window cannot be copied or moved and owns the label.
    // The label leaves itself out by name, so a control sharing its name is left out too.
    auto label = std::make_unique<HeadlessLabel>(m_backend, m_settings.name, m_settings.clientArea, settings,
                                                 [this, name = settings.name] { return ShownPlaces(name); });
    m_controls.push_back(std::move(label));
    return static_cast<Label&>(*m_controls.back());
}

TextBox& HeadlessWindow::AddTextBox(const TextBoxSettings& settings)
{
    m_controls.push_back(std::make_unique<HeadlessTextBox>(m_backend, m_settings.name, settings));
    return static_cast<TextBox&>(*m_controls.back());
}

PictureBox& HeadlessWindow::AddPictureBox(const PictureBoxSettings& settings)
{
    m_controls.push_back(std::make_unique<HeadlessPictureBox>(m_backend, m_settings.name, settings));
    return static_cast<PictureBox&>(*m_controls.back());
}

void HeadlessWindow::Show()
{
    m_visible = true;
    m_backend.Record(m_settings.name + " Show");
}

void HeadlessWindow::Hide()
{
    m_visible = false;
    m_backend.Record(m_settings.name + " Hide");
}

void HeadlessWindow::Unload()
{
    m_visible = false;
    // Nothing sets this back to true, so a later Show makes the window visible again but Click
    // still refuses it.
    m_loaded = false;
    m_backend.Unregister(*this);
    // The name is read after Unregister, so Unregister must not destroy the window.
    m_backend.Record(m_settings.name + " Unload");
}

Twips HeadlessWindow::OuterWidth() const
{
    // The settings hold the client area alone; the frame is added in twips, so 4800 with a frame
    // of 120 gives 4920.
    return m_settings.clientArea.width + m_backend.FrameWidth();
}

Twips HeadlessWindow::OuterHeight() const
{
    return m_settings.clientArea.height + m_backend.FrameHeight();
}

Twips HeadlessWindow::ScreenWidth() const
{
    return m_backend.Units().TwipsX(m_backend.ScreenWidthPixels());
}

ClientMetrics HeadlessWindow::Client() const
{
    const ScreenUnits& units = m_backend.Units();
    return ClientMetrics{units.PixelsX(m_settings.clientArea.width), units.PixelsY(m_settings.clientArea.height),
                         units.twipsPerPixelX, units.twipsPerPixelY};
}

void HeadlessWindow::RequirePainting() const
{
    // Guards the operation list: a drawing call outside Paint would add to the result of an
    // earlier paint.
    if (!m_painting)
        throw HeadlessScriptError(m_settings.name + " was drawn on outside its paint handler");
}

void HeadlessWindow::DrawBox(Point corner, Point oppositeCorner, Colour colour)
{
    RequirePainting();
    // The picture is only a filler for a box. Drawing() is stored by value with each operation, so
    // later changes of the drawing state leave it as it was.
    m_drawn.push_back(DrawOperation{DrawOperation::Kind::Box, corner, oppositeCorner, colour, PictureId::Tile, Drawing()});
}

void HeadlessWindow::DrawPicture(PictureId picture, Point topLeft)
{
    RequirePainting();
    // A picture has one point, stored as both corners, and its black colour is a filler.
    m_drawn.push_back(DrawOperation{DrawOperation::Kind::Picture, topLeft, topLeft, Colour::Rgb(0, 0, 0), picture, Drawing()});
}

}  // namespace HeadlessUi
