#include "DialogRunWindow.h"

#include "app/CTabwrightDlg.h"
#include "app/ImageButton.h"
#include "app/MessageDialog.h"
#include "app/ProductLook.h"
#include "ui_CTabwrightDlg.h"

#include <QString>

namespace {

QMessageBox::Icon ToBoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

DialogRunWindow::DialogRunWindow(CTabwrightDlg& window)
    : m_window(window),
      // One shower a HandedOverText, in its order.
      m_handOver(window,
                 {[this](const std::string& caption) {
                      m_window.setWindowTitle(QString::fromStdString(caption));
                  },
                  [this](const std::string& text) {
                      m_window.m_ui->IDC_PROGRESS_TEXT->setText(QString::fromStdString(text));
                  }}) {}

void DialogRunWindow::ShowMessage(const std::string& text, MessageIcon icon) {
    m_handOver.Call(
        [&] { MessageDialog::Show(&m_window, QString::fromStdString(text), ToBoxIcon(icon)); });
}

RunRequest DialogRunWindow::RequestFromLists() const {
    RunRequest request;
    if (const QList<QListWidgetItem*> selected = m_window.m_ui->IDC_DATABASE_LIST->selectedItems();
        !selected.isEmpty()) {
        request.database = selected.first()->text().toStdString();
    }
    const CheckListWidget* list = m_window.m_ui->IDC_TABLE_LIST;
    for (int i = 0; i < list->count(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        request.tables.push_back(
            {slot < m_window.m_tableNames.size() ? m_window.m_tableNames[slot] : std::string(),
             list->item(i)->checkState() == Qt::Checked});
    }
    request.checkMarksToClear = m_window.m_checkedTableCount;
    return request;
}

bool DialogRunWindow::AskYesNo(const std::string& text, bool defaultAnswer) {
    bool yes = defaultAnswer;
    m_handOver.Call([&] {
        yes = MessageDialog::Show(&m_window, QString::fromStdString(text), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, {},
                                  defaultAnswer ? QMessageBox::Yes : QMessageBox::No) ==
              QMessageBox::Yes;
    });
    return yes;
}

void DialogRunWindow::ShowCompletionMessage(const std::string& text, MessageIcon icon,
                                            const std::string& details) {
    m_handOver.Call([&] {
        MessageDialog::Show(&m_window, QString::fromStdString(text), ToBoxIcon(icon),
                            QMessageBox::Ok, QString::fromStdString(details));
    });
}

void DialogRunWindow::SetTitle(const std::string& title) {
    m_handOver.ShowLatest(Caption, title);
}

void DialogRunWindow::SetProgressText(const std::string& text) {
    m_handOver.ShowLatest(ProgressText, text);
}

void DialogRunWindow::StartActivityTimer() {
    m_handOver.Call([&] { m_window.m_activityTimer.start(); });
}

void DialogRunWindow::StopActivityTimer() {
    m_handOver.Call([&] { m_window.m_activityTimer.stop(); });
}

void DialogRunWindow::StepTableBar() {
    m_handOver.Call(
        [&] { CTabwrightDlg::StepProgress(m_window.m_ui->IDC_PROGRESS_2, m_tableBarStep); });
}

void DialogRunWindow::UncheckTable(int index) {
    m_handOver.Call([&] {
        if (QListWidgetItem* item = m_window.m_ui->IDC_TABLE_LIST->item(index)) {
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void DialogRunWindow::RestoreConvertButton() {
    m_handOver.Call([&] {
        m_window.m_pConvertDisabledImage->hide();
        m_window.m_pConvertButton->show();
    });
}

void DialogRunWindow::BeginRunControls(int tablesChecked) {
    m_handOver.Call([&] {
        Ui::CTabwrightDlg& ui = *m_window.m_ui;
        ui.IDC_PROGRESS_1->setValue(0);
        ui.IDC_PROGRESS_2->setValue(0);
        ui.IDC_DATABASE_LIST->setEnabled(false);
        ui.IDC_TABLE_LIST->setEnabled(false);
        ui.IDC_SELECT_ALL->setEnabled(false);
        ui.IDC_PROGRESS_2->setRange(0, tablesChecked);
        m_window.m_pConvertDisabledImage->show();
        m_window.m_pConvertButton->setEnabled(false);
        m_window.m_pConvertButton->hide();
        m_window.m_pBackButton->hide();
        m_window.m_pStopButton->setEnabled(true);
        m_window.m_pStopButton->show();
        // The text a Stop of an earlier run changed is the template's again.
        if (m_waitText.isEmpty()) {
            m_waitText = ui.IDC_WAIT_TEXT->text();
        }
        ui.IDC_WAIT_TEXT->setText(m_waitText);
        m_tableBarStep = 1;
        ui.IDC_PROGRESS_1->show();
        ui.IDC_PROGRESS_2->show();
        ui.IDC_WAIT_TEXT->show();
        ui.IDC_PROGRESS_TEXT->show();
    });
}

void DialogRunWindow::EndRunControls() {
    m_handOver.Call([&] {
        Ui::CTabwrightDlg& ui = *m_window.m_ui;
        ui.IDC_SELECT_ALL->setEnabled(true);
        m_window.m_pConvertDisabledImage->hide();
        m_window.m_pConvertButton->setEnabled(true);
        m_window.m_pConvertButton->show();
        m_window.m_pBackButton->show();
        ui.IDC_PROGRESS_1->hide();
        m_window.m_pStopButton->hide();
        ui.IDC_PROGRESS_2->hide();
        ui.IDC_WAIT_TEXT->hide();
        ui.IDC_CONVERTED_LABEL->hide();
        ui.IDC_PROGRESS_TEXT->hide();
        m_window.m_activityTimer.stop();
        ui.IDC_DATABASE_LIST->setEnabled(true);
        ui.IDC_TABLE_LIST->setEnabled(true);
        if (m_window.isMinimized()) {
            m_window.showNormal();
        }
        m_window.setWindowTitle(ProductLook::ProductName());
        m_window.SetSelectAllMark(false);
    });
}
