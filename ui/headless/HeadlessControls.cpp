#include "HeadlessControls.h"

#include "HeadlessBackend.h"

namespace HeadlessUi {

template <class Interface>
HeadlessControl<Interface>::HeadlessControl(HeadlessBackend& backend, std::string windowName, std::string name,
                                            Toolkit::Placement placement, bool visible)
    : m_backend(backend),
      m_windowName(std::move(windowName)),
      m_name(std::move(name)),
      m_placement(placement),
      m_visible(visible)
{
}

template <class Interface>
void HeadlessControl<Interface>::SetVisible(bool visible)
{
    m_visible = visible;
    Record(std::string("Visible ") + (visible ? "true" : "false"));
}

template <class Interface>
void HeadlessControl<Interface>::Record(const std::string& what)
{
    m_backend.Record(m_windowName + "." + m_name + "." + what);
}

template class HeadlessControl<Toolkit::Button>;
template class HeadlessControl<Toolkit::Label>;
template class HeadlessControl<Toolkit::TextBox>;
template class HeadlessControl<Toolkit::PictureBox>;

HeadlessButton::HeadlessButton(HeadlessBackend& backend, const std::string& windowName,
                               const Toolkit::ButtonSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, true), m_settings(settings)
{
}

HeadlessLabel::HeadlessLabel(HeadlessBackend& backend, const std::string& windowName,
                             const Toolkit::LabelSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, settings.visible),
      m_settings(settings),
      m_text(settings.caption)
{
}

void HeadlessLabel::SetText(const std::string& text)
{
    m_text = text;
    Record("Text " + Quoted(text));
}

HeadlessTextBox::HeadlessTextBox(HeadlessBackend& backend, const std::string& windowName,
                                 const Toolkit::TextBoxSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, true), m_settings(settings)
{
}

void HeadlessTextBox::SetText(const std::string& text)
{
    m_text = text;
    Record("Text " + Quoted(text));
}

HeadlessPictureBox::HeadlessPictureBox(HeadlessBackend& backend, const std::string& windowName,
                                       const Toolkit::PictureBoxSettings& settings)
    : HeadlessControl(backend, windowName, settings.name, settings.placement, settings.visible), m_settings(settings)
{
}

}  // namespace HeadlessUi
