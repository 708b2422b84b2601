#pragma once
// Tests of failed saves: a full device, made by lowering the largest file this
// process may write for as long as the guard lives.

#include <sys/resource.h>

#include <csignal>

// Lowers the largest file this process may write, as a full device would stop a save.
class File_Size_Limit {
 public:
  explicit File_Size_Limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~File_Size_Limit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};

  void (*old_handler_)(int) = nullptr;
};
