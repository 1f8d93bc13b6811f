// Start-up benchmark: the time from starting a program to its first window
// being mapped, to its first frame painted, and to its "started" report, and
// the program's peak memory (VmHWM) half a second after that. Programs run
// interleaved, each start in a fresh folder and home, after warm-up rounds;
// medians, ranges, and the difference of medians and the ratio to the first
// program are printed.
//
// Mapped: the X server's map notification on the root window (no polling).
// First frame: the window's damage (XDamage, raw rectangles, watched from the
// window's creation) has covered the whole window for the first time after the
// map; what the program draws, not what the server fills in for it.
// Windows that cannot report damage (input-only ones, and those gone before
// the bench asks) are passed over; the X errors such a race still brings are
// counted and shown after the figures, never fatal.
// Started: the "READY=1" datagram on the socket that NOTIFY_SOCKET names, as
// a service manager hears it; "-" for a program that sends none.
//
// Usage: bench_startup ROUNDS NAME=COMMAND... (run inside an X display)
// A command starting with "copy:" is copied into the fresh folder first and
// started from there, so that it keeps its files there; "copy+FILE:" copies
// FILE beside it too (a settings file the start reads).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWarmUpRounds = 3;
// How long a program may take to send READY=1 after its first frame.
constexpr auto kStartedWait = std::chrono::seconds(2);

struct Program {
    std::string name;
    std::vector<std::string> command;
    bool copyIntoFolder = false;
    // Copied beside the program, when given.
    std::string companion;
};

// Milliseconds from the start; a moment never seen stays empty.
struct Sample {
    std::optional<double> mapped;
    std::optional<double> firstFrame;
    std::optional<double> started;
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

// X errors by kind (error code, request's major and minor code) and count.
// Programs create and destroy windows as they like, so a request about one
// of theirs may fail at any time: Xlib's default handler would end the bench.
using ErrorKind = std::tuple<int, int, int>;
std::map<ErrorKind, int> ignoredErrors;

int recordError(Display*, XErrorEvent* error)
{
    ++ignoredErrors[{error->error_code, error->request_code, error->minor_code}];
    return 0;
}

void printIgnoredErrors(Display* display)
{
    for (const auto& [kind, count] : ignoredErrors) {
        const auto [code, major, minor] = kind;
        char text[128];
        XGetErrorText(display, code, text, sizeof text);
        std::fprintf(stderr, "X errors ignored: %d x %s (request %d.%d)\n", count, text, major,
                     minor);
    }
}

// The datagram socket that a started program's NOTIFY_SOCKET names.
class NotifySocket {
public:
    explicit NotifySocket(const fs::path& path)
        : path_(path)
    {
        socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            std::perror("bind");
    }
    ~NotifySocket() { ::close(socket_); }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    int descriptor() const { return socket_; }
    const fs::path& path() const { return path_; }

    // Whether a waiting message says the program is ready.
    bool readReady()
    {
        char buffer[256];
        const ssize_t size = ::recv(socket_, buffer, sizeof buffer - 1, MSG_DONTWAIT);
        if (size <= 0)
            return false;
        buffer[size] = '\0';
        return std::strstr(buffer, "READY=1") != nullptr;
    }

private:
    fs::path path_;
    int socket_ = -1;
};

// What the root window and the program's windows tell while one program
// starts: its top-level windows as they are created (each watched for damage
// from then on, so no drawing slips past), the first normal window mapped,
// and when its damage first covers all of it.
class StartWatch {
public:
    StartWatch(Display* display, int damageEvent)
        : display_(display)
        , damageEvent_(damageEvent)
    {}
    ~StartWatch()
    {
        for (const auto& [window, watched] : windows_) {
            XDamageDestroy(display_, watched.damage);
            XDestroyRegion(watched.drawn);
        }
        XSync(display_, True);
    }
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;

    bool mapped() const { return mapped_ != None; }
    bool framePainted() const { return framePainted_; }

    // Handles one event; returns whether it completed a moment.
    bool handle(const XEvent& event)
    {
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            watch(event.xcreatewindow.window, event.xcreatewindow.width,
                  event.xcreatewindow.height);
        } else if (event.type == DestroyNotify) {
            forget(event.xdestroywindow.window);
        } else if (event.type == ConfigureNotify) {
            const auto found = windows_.find(event.xconfigure.window);
            if (found != windows_.end()) {
                found->second.width = event.xconfigure.width;
                found->second.height = event.xconfigure.height;
            }
        } else if (event.type == MapNotify && !event.xmap.override_redirect && !mapped() &&
                   !unseen_.contains(event.xmap.window)) {
            mapped_ = event.xmap.window;
            return true;
        } else if (event.type == damageEvent_ + XDamageNotify) {
            return damaged(reinterpret_cast<const XDamageNotifyEvent&>(event));
        }
        return false;
    }

private:
    struct Watched {
        Damage damage = None;
        Region drawn = nullptr;
        int width = 0;
        int height = 0;
    };

    void watch(Window window, int width, int height)
    {
        // An input-only window has no pixels to damage: asking for its
        // damage is an error, and its map is no frame on screen. A window
        // already gone needs no watching.
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes) ||
            attributes.c_class == InputOnly) {
            unseen_.insert(window);
            return;
        }
        Watched watched;
        watched.damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
        watched.drawn = XCreateRegion();
        watched.width = width;
        watched.height = height;
        windows_[window] = watched;
    }

    // The server frees a destroyed window's damage with it.
    void forget(Window window)
    {
        unseen_.erase(window);
        const auto found = windows_.find(window);
        if (found == windows_.end())
            return;
        XDestroyRegion(found->second.drawn);
        windows_.erase(found);
    }

    bool damaged(const XDamageNotifyEvent& event)
    {
        const auto found = windows_.find(event.drawable);
        // Drawing before the map is not on screen.
        if (found == windows_.end() || event.drawable != mapped_ || framePainted_)
            return false;
        Watched& watched = found->second;
        XRectangle area{event.area.x, event.area.y, event.area.width, event.area.height};
        XUnionRectWithRegion(&area, watched.drawn, watched.drawn);
        framePainted_ = XRectInRegion(watched.drawn, 0, 0, unsigned(watched.width),
                                      unsigned(watched.height)) == RectangleIn;
        return framePainted_;
    }

    Display* display_;
    int damageEvent_;
    std::map<Window, Watched> windows_;
    // Windows that cannot show a frame: input-only, or gone when created.
    std::set<Window> unseen_;
    Window mapped_ = None;
    bool framePainted_ = false;
};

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

pid_t startProgram(std::vector<std::string> command, const fs::path& folder,
                   const fs::path& notifySocket)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "home" / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("NOTIFY_SOCKET", notifySocket.c_str(), 1);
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

// Follows one start until the window is mapped and its first frame painted
// and the program has reported ready, or the wait for each is over.
void follow(Display* display, int damageEvent, NotifySocket& notify, Clock::time_point start,
            Sample& sample)
{
    StartWatch watch(display, damageEvent);
    auto since = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    auto deadline = start + std::chrono::seconds(20);
    const int xFd = ConnectionNumber(display);
    while (Clock::now() < deadline && !(watch.framePainted() && sample.started)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (!watch.handle(event))
                continue;
            if (watch.framePainted()) {
                sample.firstFrame = since();
                deadline = std::min(deadline, Clock::now() + kStartedWait);
            } else {
                sample.mapped = since();
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(xFd, &readable);
        FD_SET(notify.descriptor(), &readable);
        timeval wait{0, 20000};
        select(std::max(xFd, notify.descriptor()) + 1, &readable, nullptr, nullptr, &wait);
        if (FD_ISSET(notify.descriptor(), &readable) && notify.readReady() && !sample.started)
            sample.started = since();
    }
}

bool measure(Display* display, int damageEvent, const Program& program, Sample& sample)
{
    char pattern[] = "/tmp/zelvik-startup-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    std::vector<std::string> command = program.command;
    if (program.copyIntoFolder) {
        const fs::path copy = folder / fs::path(command[0]).filename();
        fs::copy_file(command[0], copy);
        command[0] = copy.string();
        if (!program.companion.empty())
            fs::copy_file(program.companion, folder / fs::path(program.companion).filename());
    }
    fs::create_directories(folder / "home");
    {
        NotifySocket notify(folder / "notify");
        XSync(display, True); // forget earlier notifications
        const auto start = Clock::now();
        const pid_t pid = startProgram(command, folder, notify.path());
        follow(display, damageEvent, notify, start, sample);
        if (sample.mapped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            sample.megabytes = peakMegabytes(pid);
        }
        stop(pid);
    }
    fs::remove_all(folder);
    return sample.mapped.has_value();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One measure's figures of one program: every run's value, or none when a
// run lacked it.
struct Column {
    std::string title;
    std::string unit;
    std::optional<double> Sample::*moment = nullptr;
};

std::vector<double> values(const std::vector<Sample>& samples, const Column& column)
{
    std::vector<double> found;
    for (const Sample& sample : samples) {
        if (!column.moment)
            found.push_back(sample.megabytes);
        else if (sample.*column.moment)
            found.push_back(*(sample.*column.moment));
        else
            return {};
    }
    return found;
}

void printColumn(const Column& column, const std::vector<Program>& programs,
                 std::map<std::string, std::vector<Sample>>& samples)
{
    std::printf("\n%s\n%-14s %10s %17s %10s %8s\n", column.title.c_str(), "program",
                ("median " + column.unit).c_str(), ("min-max " + column.unit).c_str(), "difference",
                "ratio");
    const std::vector<double> anchor = values(samples[programs.front().name], column);
    const double anchorMedian = anchor.empty() ? NAN : median(anchor);
    for (const Program& program : programs) {
        const std::vector<double> found = values(samples[program.name], column);
        if (found.empty()) {
            std::printf("%-14s %10s %17s %10s %8s\n", program.name.c_str(), "-", "-", "-", "-");
            continue;
        }
        const double m = median(found);
        char range[32];
        std::snprintf(range, sizeof range, "%.1f-%.1f",
                      *std::min_element(found.begin(), found.end()),
                      *std::max_element(found.begin(), found.end()));
        if (std::isnan(anchorMedian))
            std::printf("%-14s %10.1f %17s %10s %8s\n", program.name.c_str(), m, range, "-", "-");
        else
            std::printf("%-14s %10.1f %17s %+10.1f %8.2f\n", program.name.c_str(), m, range,
                        m - anchorMedian, m / anchorMedian);
    }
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
        Program program{argument.substr(0, equals), {}, false, {}};
        std::string command = argument.substr(equals + 1);
        if (command.rfind("copy:", 0) == 0) {
            program.copyIntoFolder = true;
            command = command.substr(5);
        } else if (command.rfind("copy+", 0) == 0) {
            const size_t colon = command.find(':');
            program.copyIntoFolder = true;
            program.companion = fs::absolute(command.substr(5, colon - 5)).string();
            command = command.substr(colon + 1);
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
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(recordError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::map<std::string, std::vector<Sample>> samples;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        for (const Program& program : programs) {
            Sample sample;
            if (!measure(display, damageEvent, program, sample)) {
                std::fprintf(stderr, "%s: no window was mapped\n", program.name.c_str());
                return 1;
            }
            if (round >= kWarmUpRounds)
                samples[program.name].push_back(sample);
        }
    }

    std::printf("start-up, %d interleaved runs each (after %d warm-up rounds); differences "
                "and ratios of medians to %s\n",
                rounds, kWarmUpRounds, programs.front().name.c_str());
    const Column columns[] = {
        {"to the first window mapped", "ms", &Sample::mapped},
        {"to the first frame painted", "ms", &Sample::firstFrame},
        {"to \"started\" (READY=1)", "ms", &Sample::started},
        {"peak memory (VmHWM)", "MB", nullptr},
    };
    for (const Column& column : columns)
        printColumn(column, programs, samples);
    printIgnoredErrors(display);
    XCloseDisplay(display);
    return 0;
}
