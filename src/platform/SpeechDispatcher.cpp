// The speech-dispatcher service. The game's thread only puts texts into a
// bounded queue; a worker thread hands them to the service one at a time and
// waits until each is spoken (or cancelled), so the service's own queue never
// grows and a hung service never holds up a turn.
#include "platform/SpeechDispatcher.h"

#include <libspeechd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/SpeechQueue.h"

namespace {

constexpr size_t QueueCapacity = 16;
// The longest wait for the service to report the end of a text; after it the
// next text is sent all the same (a lost notification must not stop speech).
constexpr auto SpeakingLimit = std::chrono::seconds(20);

// What the worker and the game's thread share; the worker keeps it alive
// when it outlives the service object (left behind in a hung call at exit).
struct Shared {
  std::mutex mutex;
  std::condition_variable wake;
  SpeechQueue queue{QueueCapacity};
  bool cancel = false;
  bool stop = false;
  bool speaking = false;
  bool finished = false;
  std::string failure;
};

// The service's notifications carry no user pointer: the one open
// connection's state is found here.
std::shared_ptr<Shared> notified;
std::mutex notifiedMutex;

void SpokenOrCancelled(size_t, size_t, SPDNotificationType) {
  std::shared_ptr<Shared> s;
  {
    std::lock_guard<std::mutex> lock(notifiedMutex);
    s = notified;
  }
  if (!s) return;
  std::lock_guard<std::mutex> lock(s->mutex);
  s->speaking = false;
  s->wake.notify_all();
}

void Work(std::shared_ptr<Shared> s, SPDConnection* connection) {
  std::unique_lock<std::mutex> lock(s->mutex);
  while (!s->stop) {
    if (s->cancel) {
      s->cancel = false;
      lock.unlock();
      spd_cancel(connection);
      lock.lock();
      s->speaking = false;
      continue;
    }
    std::string text;
    if (!s->speaking && s->queue.Pop(text)) {
      s->speaking = true;
      lock.unlock();
      const int id = spd_say(connection, SPD_TEXT, text.c_str());
      lock.lock();
      if (id < 0) {
        s->failure = "the speech service stopped answering";
        s->queue.Clear();
        break;
      }
      continue;
    }
    if (!s->speaking) {
      s->wake.wait(lock);
    } else if (s->wake.wait_for(lock, SpeakingLimit) == std::cv_status::timeout) {
      s->speaking = false;
    }
  }
  lock.unlock();
  {
    std::lock_guard<std::mutex> guard(notifiedMutex);
    if (notified == s) notified.reset();
  }
  spd_close(connection);
  lock.lock();
  s->finished = true;
  s->wake.notify_all();
}

class SpeechDispatcher : public ISpeech {
 public:
  SpeechDispatcher(SPDConnection* connection) : shared_(std::make_shared<Shared>()) {
    {
      std::lock_guard<std::mutex> lock(notifiedMutex);
      notified = shared_;
    }
    worker_ = std::thread(Work, shared_, connection);
  }

  ~SpeechDispatcher() override {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->wake.notify_all();
    // A service that hangs in a call must not hang the exit: the worker is
    // left to finish on its own then.
    const bool done =
        shared_->wake.wait_for(lock, std::chrono::seconds(1), [this] { return shared_->finished; });
    lock.unlock();
    if (done) worker_.join();
    else worker_.detach();
  }

  void Say(const std::string& text, bool prompt) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->failure.empty()) return;
    shared_->queue.Push(text, prompt);
    shared_->wake.notify_all();
  }

  void Cancel() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->queue.Clear();
    shared_->cancel = true;
    shared_->wake.notify_all();
  }

  std::string Failure() const override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->failure;
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<ISpeech> OpenSpeechDispatcher(std::string& error) {
  char* why = nullptr;
  SPDConnection* connection = spd_open2("korva", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &why);
  if (!connection) {
    error = why && *why ? why : "no connection to speech-dispatcher";
    std::free(why);
    // The service's own reason ends in a line break; the console line goes on.
    while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
    return nullptr;
  }
  std::free(why);
  connection->callback_end = SpokenOrCancelled;
  connection->callback_cancel = SpokenOrCancelled;
  spd_set_notification_on(connection, SPD_END);
  spd_set_notification_on(connection, SPD_CANCEL);
  return std::make_unique<SpeechDispatcher>(connection);
}
