// Start-up benchmark: the time from starting a program to its first window
// being mapped, watched as the X server's map notifications on the root
// window (no polling), and the program's peak memory (VmHWM) half a second
// after that. Programs run interleaved, each start in a fresh folder and
// home, after warm-up rounds; medians, ranges and ratios to the first program
// are printed.
//
// Usage: bench_startup ROUNDS NAME=COMMAND... (run inside an X display)
// A command starting with "copy:" is copied into the fresh folder first and
// started from there, so that it keeps its files there.

#include <X11/Xlib.h>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWarmUpRounds = 3;

struct Program {
    std::string name;
    std::vector<std::string> command;
    bool copyIntoFolder = false;
};

struct Sample {
    double milliseconds = 0;
    double megabytes = 0;
};

std::vector<std::string> splitWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

double peakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Waits for the first map of a normal (not override-redirect) window.
bool waitForMap(Display* display, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 20000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return false;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool measure(Display* display, const Program& program, Sample& sample)
{
    char pattern[] = "/tmp/zelvik-startup-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    std::vector<std::string> command = program.command;
    if (program.copyIntoFolder) {
        const fs::path copy = folder / fs::path(command[0]).filename();
        fs::copy_file(command[0], copy);
        command[0] = copy.string();
    }
    fs::create_directories(folder / "home");

    XSync(display, True); // forget earlier notifications
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "home" / ".config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        // The peers complain on stderr about the bare display (no session
        // bus); their output is not part of the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    const bool mapped = waitForMap(display, std::chrono::seconds(20));
    const auto mappedAt = Clock::now();
    if (mapped) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sample.milliseconds = std::chrono::duration<double, std::milli>(mappedAt - start).count();
        sample.megabytes = peakMegabytes(pid);
    }
    stop(pid);
    fs::remove_all(folder);
    return mapped;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME=COMMAND...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        Program program{argument.substr(0, equals), {}, false};
        std::string command = argument.substr(equals + 1);
        if (command.rfind("copy:", 0) == 0) {
            program.copyIntoFolder = true;
            command = command.substr(5);
        }
        program.command = splitWords(command);
        // Each start runs in a fresh folder: a relative path would not be
        // found from there.
        if (!program.command.empty() && program.command[0].find('/') != std::string::npos)
            program.command[0] = fs::absolute(program.command[0]).string();
        programs.push_back(program);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::map<std::string, std::vector<Sample>> samples;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        for (const Program& program : programs) {
            Sample sample;
            if (!measure(display, program, sample)) {
                std::fprintf(stderr, "%s: no window was mapped\n", program.name.c_str());
                return 1;
            }
            if (round >= kWarmUpRounds)
                samples[program.name].push_back(sample);
        }
    }
    XCloseDisplay(display);

    const std::string anchor = programs.front().name;
    auto column = [&](const std::string& name, auto field) {
        std::vector<double> values;
        for (const Sample& sample : samples[name])
            values.push_back(field(sample));
        return values;
    };
    auto time = [](const Sample& s) { return s.milliseconds; };
    auto memory = [](const Sample& s) { return s.megabytes; };
    const double anchorTime = median(column(anchor, time));
    const double anchorMemory = median(column(anchor, memory));

    std::printf("start-up to first window mapped, %d interleaved runs each (after %d warm-up "
                "rounds)\n",
                rounds, kWarmUpRounds);
    std::printf("%-14s %10s %17s %8s %12s %8s\n", "program", "median ms", "min-max ms", "ratio",
                "VmHWM MB", "ratio");
    for (const Program& program : programs) {
        const std::vector<double> times = column(program.name, time);
        const double t = median(times);
        const double m = median(column(program.name, memory));
        char range[32];
        std::snprintf(range, sizeof range, "%.1f-%.1f",
                      *std::min_element(times.begin(), times.end()),
                      *std::max_element(times.begin(), times.end()));
        std::printf("%-14s %10.1f %17s %8.2f %12.1f %8.2f\n", program.name.c_str(), t, range,
                    t / anchorTime, m, m / anchorMemory);
    }
    return 0;
}
