#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/Held_Elsewhere.h"

namespace test_support {

// A file that exists but cannot be read while the object lives: a FIFO, which the programs
// refuse to read; on Windows a file another program holds without sharing.
class Unreadable_File {
  public:
    explicit Unreadable_File(const std::string& path) {
#ifdef _WIN32
        std::ofstream(path, std::ios::binary) << "held";
        Held_ = std::make_unique<Held_Elsewhere>(path);
#else
        if (::mkfifo(path.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo " + path);
        }
#endif
    }

  private:
    std::unique_ptr<Held_Elsewhere> Held_;
};

}  // namespace test_support
