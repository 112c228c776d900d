#pragma once

// Stand-ins for the outside world that tests can answer and inspect.

#include "platform/ProgramStarter.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SecretJobReport.h"
#include "platform/qt/SecretStore.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velkrin::testing {

// Records every box instead of showing it.
class RecordingMessageBoxes final : public MessageBoxes {
public:
  struct Box {
    QString kind; // "error", "information", "unforeseen" or "confirm save"
    QString text;
  };
  void error(QWidget *, const QString &text) override { boxes.push_back({QStringLiteral("error"), text}); }
  void information(QWidget *, const QString &text) override { boxes.push_back({QStringLiteral("information"), text}); }
  void unforeseenError(QWidget *, const QString &wording) override {
    boxes.push_back({QStringLiteral("unforeseen"), wording});
  }
  // Recorded as a box of kind "confirm save"; answered from the queue, No
  // when nothing is left in it (what Enter answers).
  bool confirmSave(QWidget *, const QString &text) override {
    boxes.push_back({QStringLiteral("confirm save"), text});
    if (answers.empty())
      return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Box> boxes;
  std::deque<bool> answers;
};

// Answers folder requests from a queue; an empty answer is a cancel.
class ScriptedFolderPicker final : public FolderPicker {
public:
  std::optional<QString> pickFolder(QWidget *, const QString &instruction) override {
    instructions.append(instruction);
    if (answers.empty())
      return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<QString>> answers;
  QStringList instructions;
};

// Records each file request and answers from a queue; an empty answer (or
// none left) is a cancel.
class ScriptedFileDialogs final : public FileDialogs {
public:
  std::optional<QString> openFile(QWidget *, const FileDialogRequest &request) override {
    openRequests.push_back(request);
    return next(openAnswers);
  }
  std::optional<QString> saveFile(QWidget *, const FileDialogRequest &request) override {
    saveRequests.push_back(request);
    return next(saveAnswers);
  }
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;

private:
  static std::optional<QString> next(std::deque<std::optional<QString>> &answers) {
    if (answers.empty())
      return std::nullopt;
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Records start requests without starting anything.
class RecordingStarter final : public ProgramStarter {
public:
  struct Start {
    std::filesystem::path file;
    std::optional<AnsiString> parameters;
    std::filesystem::path folder;
  };
  std::optional<StartFailure> open(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                                   const std::filesystem::path &folder, std::uintptr_t) override {
    starts.push_back({file, parameters, folder});
    return failure;
  }
  std::vector<Start> starts;
  std::optional<StartFailure> failure;
};

// A secret store in memory; it can play a missing store. Its jobs answer
// from the event loop, as the real stores' do; while holdJobs is set they
// wait instead, as for a slow store or an unlock prompt, until the test ends
// them (releaseJobs, failJobs) or the application quits.
class MemorySecretStore final : public SecretStore {
public:
  void startRead(const QString &key, QObject *context, Report done) override {
    ++reads;
    start(context, std::move(done), [this, key] { return answerRead(key); });
  }
  void startWrite(const QString &key, const QString &value, QObject *context, Report done) override {
    ++writes;
    if (duringWrite)
      duringWrite(key); // may throw, as a store's library might
    start(context, std::move(done), [this, key, value] { return answerWrite(key, value); });
  }
  bool leftLocked() const override { return locked; }

  // Ends the held jobs, in the order they were started, with what the store
  // answers now; how many there were.
  int releaseJobs() {
    return endHeld([](const std::function<Result()> &answer) { return answer(); });
  }
  // Ends them with status instead (Failed: a store whose service died).
  int failJobs(Status status, const QString &wording) {
    return endHeld([&](const std::function<Result()> &) { return Result{status, {}, wording}; });
  }
  int heldJobs() const { return static_cast<int>(held_.size()); }

  QMap<QString, QString> values;
  bool unavailable = false;
  // A store whose user refused to unlock it.
  bool locked = false;
  // A store that stopped answering: the first read gives up, everything
  // after it is refused at once, as the real store does.
  bool noAnswer = false;
  bool answeredNone = false;
  bool holdJobs = false;
  std::function<void(const QString &key)> duringWrite; // runs inside every startWrite()
  int reads = 0;
  int writes = 0;

private:
  struct Held {
    SecretJobReport *report; // until its end()
    std::function<Result()> answer;
  };

  Result answerRead(const QString &key) {
    if (unavailable)
      return {Status::Unavailable, {}, QStringLiteral("no store")};
    if (locked)
      return {Status::Locked, {}, QStringLiteral("not unlocked")};
    if (noAnswer)
      return {std::exchange(answeredNone, true) ? Status::Unavailable : Status::NoAnswer, {}, QStringLiteral("silent")};
    if (!values.contains(key))
      return {Status::Missing, {}, {}};
    return {Status::Found, values.value(key), {}};
  }
  Result answerWrite(const QString &key, const QString &value) {
    if (unavailable || noAnswer || locked)
      return {locked ? Status::Locked : Status::Unavailable, {}, QStringLiteral("no store")};
    values.insert(key, value);
    return {Status::Stored, {}, {}};
  }
  void start(QObject *context, Report done, std::function<Result()> answer) {
    auto *report = new SecretJobReport(context, std::move(done));
    if (holdJobs)
      held_.push_back({report, std::move(answer)});
    else
      report->end(answer());
  }
  int endHeld(const std::function<Result(const std::function<Result()> &)> &result) {
    std::vector<Held> held = std::exchange(held_, {});
    for (const Held &job : held)
      job.report->end(result(job.answer));
    return static_cast<int>(held.size());
  }

  std::vector<Held> held_;
};

// Passes every job on to the store *store points to, and counts them, so
// that a test knows when the window's jobs have reported.
class CountingSecretStore final : public SecretStore {
public:
  explicit CountingSecretStore(SecretStore *const &store) : store_(store) {}

  void startRead(const QString &key, QObject *context, Report done) override {
    ++reads;
    store_->startRead(key, nullptr, counted(context, std::move(done)));
  }
  void startWrite(const QString &key, const QString &value, QObject *context, Report done) override {
    store_->startWrite(key, value, nullptr, counted(context, std::move(done)));
  }
  bool leftLocked() const override { return store_->leftLocked(); }

  // Jobs started and not reported yet.
  int unreported() const { return unreported_; }
  int reads = 0;

private:
  // The report counts as made also when it would reach a caller that is
  // gone, and then is dropped, as the store drops it.
  Report counted(QObject *context, Report done) {
    ++unreported_;
    return [this, guarded = context != nullptr, caller = QPointer<QObject>(context),
            done = std::move(done)](const Result &result) {
      --unreported_;
      if (done && (!guarded || caller))
        done(result);
    };
  }

  SecretStore *const &store_;
  int unreported_ = 0;
};

} // namespace velkrin::testing
