#include "frmSplitJoin.h"

#include <stdexcept>

#include "FailureReason.h"
#include "Forms.h"
#include "LongWork.h"
#include "ModKestrovane.h"
#include "frmSplitJoinLayout.h"
#include "modTileImage.h"

namespace {

// What a selection that gave no file says, whatever the cause.
constexpr const char* NoFileSelected = "You did not select a file";

}  // namespace

frmSplitJoin::frmSplitJoin(Toolkit::Backend& backend, Forms& forms)
    : m_backend(backend),
      m_forms(forms),
      m_window(backend.CreateWindow(frmSplitJoinLayout::Window())),
      m_cmdSplit(m_window->AddButton(frmSplitJoinLayout::cmdSplit())),
      m_cmdJoin(m_window->AddButton(frmSplitJoinLayout::cmdJoin())),
      m_text1(m_window->AddTextBox(frmSplitJoinLayout::Text1())),
      m_label1(m_window->AddLabel(frmSplitJoinLayout::Label1())),
      m_lblSelected(m_window->AddLabel(frmSplitJoinLayout::lblSelected())),
      m_lblExit(m_window->AddLabel(frmSplitJoinLayout::lblExit())),
      m_lblInstructions(m_window->AddLabel(frmSplitJoinLayout::lblInstructions())),
      m_image1(m_window->AddPictureBox(frmSplitJoinLayout::Image1())),
      m_cd1(backend)
{
    m_cmdSplit.SetClickHandler([this] { SplitCommand(); });
    m_cmdJoin.SetClickHandler([this] { JoinCommand(); });
    m_lblInstructions.SetClickHandler([this] { InstructionsCommand(); });
    m_lblExit.SetClickHandler([this] { ExitCommand(); });
    m_window->SetPaintHandler([this] { Paint(); });
    // No other window is open while this one can be closed, so closing it ends the program.
    m_window->SetCloseHandler([this] { ExitCommand(); });
}

const clsMessage& frmSplitJoin::Messages()
{
    if (!m_message)
        m_message = std::make_unique<clsMessage>();
    return *m_message;
}

void frmSplitJoin::SplitCommand()
{
    if (m_backend.MsgBox(Messages().msgSplit, MsgBoxStyle::OkCancelInformation, "Splitter Instructions") == MsgBoxAnswer::Cancel)
        return;
    SelectFile();
    // The box shows the path as the user picked it; the engine gets its Windows form.
    m_text1.SetText(m_cd1.DisplayName());
    {
        Toolkit::LongWork work(m_backend, "Splitting " + m_cd1.FileTitle());
        ModKestrovane::SplitIntoPieces(m_cd1.FileName(), m_label1, work, &work);
    }
    m_label1.SetVisible(true);
}

void frmSplitJoin::JoinCommand()
{
    if (m_backend.MsgBox(Messages().msgJoin, MsgBoxStyle::OkCancelInformation, "Instruction to Join the files") ==
        MsgBoxAnswer::Cancel)
        return;
    SelectFile();
    // The selected-file box keeps what the last split put there.
    {
        Toolkit::LongWork work(m_backend, "Joining " + m_cd1.FileTitle());
        ModKestrovane::JoinPieces(m_cd1.FileName(), m_label1, work, &work);
    }
    m_label1.SetVisible(true);
}

void frmSplitJoin::SelectFile()
{
    try {
        m_cd1.SetInitDir("C:\\");
        m_cd1.SetFilter("All Files *.*|*.*");
        m_cd1.SetCancelError(true);
        m_cd1.ShowOpen();
    } catch (const Toolkit::DialogCancelled&) {
        m_backend.MsgBox(NoFileSelected, MsgBoxStyle::OkOnly, "");
    } catch (const std::runtime_error& failure) {
        // A file the program cannot name, or a dialog that failed: the same box, with why on a
        // line of its own under it. The command goes on with the file name the dialog still holds.
        m_backend.MsgBox(std::string(NoFileSelected) + "\r\n" + Toolkit::FailureReason(failure), MsgBoxStyle::OkOnly, "");
    }
}

void frmSplitJoin::InstructionsCommand()
{
    m_forms.ShowInstructions();
    m_window->Hide();
}

void frmSplitJoin::ExitCommand()
{
    m_backend.End();
}

void frmSplitJoin::Paint()
{
    modTileImage::TileImage(*m_window, m_image1);
}
