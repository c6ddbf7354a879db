#pragma once
// Runs the program's start-up in temporary folders: the program folder of
// the build (or a stripped copy), a data folder, a projects folder and a
// settings store of the test's own, so nothing touches the user's files.

#include "core/Errors.h"
#include "host/MessageBoxes.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

#include <gtest/gtest.h>

namespace tavix::test {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options over the build's program folder, data copied into temp.
    StartupOptions shippedOptions() const;
    // A program folder holding only the message, help and picture files.
    QString strippedInstall() const;

    std::unique_ptr<MDIForm1> start(const StartupOptions& options);
    settings::SettingsStore store() const { return settings::SettingsStore(tmp.filePath("config")); }

    // Answers of the next boxes, in order; with none left a box answers Ok/No.
    std::deque<QMessageBox::StandardButton> answers;
    QList<ui::BoxRequest> boxes;
    QStringList errors;
    QList<ui::OpenFileRequest> openRequests;
    QString openAnswer;

    QTemporaryDir tmp;

private:
    ErrorPresenter oldError_;
    ui::BoxPresenter oldBox_;
    ui::OpenFilePresenter oldOpen_;
};

// Lets queued events run (timers at 0, deferred deletes).
void Pump();

// Writes a file, creating its folder.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

}  // namespace tavix::test
