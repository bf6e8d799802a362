// make_sample_recording: writes an oscilloscope recording (".osc") of the KV_ECU channel set
// with plausible, smooth signals of a warming-up engine that idles and is revved now and then.
//
//   make_sample_recording OUTPUT.osc [FRAMES]
//
// The recording is deterministic: the same frame count always gives the same bytes, so it can
// serve as a fixture and, with a large FRAMES, as a benchmark input.
//
// File layout, as the ECU service software saves it:
//   bytes 0..47   header text: Frequency(3) File_Date(10) File_Time(5) ECU_Name(16)
//                 ECU_Date(10) ECU_Version(4), fixed width, no separators
//   bytes 48..49  CR LF
//   bytes 50..95  filler (zeros); the samples begin at twice the header length
//   bytes 96..    frames of 14 signed 16-bit little-endian samples in channel order

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t Default_Frames = 6000;          // 20 minutes at 5 samples a second
constexpr std::uint64_t Max_Frames = 200'000'000;       // about 5.6 GB, enough for any benchmark
constexpr double Sample_Rate = 5.0;                     // samples per second, see the header
constexpr std::size_t Header_Length = 48;               // [CAP] Length of KV_ECU.cfg
constexpr std::size_t Data_Offset = 2 * Header_Length;  // where the first frame starts
constexpr std::size_t Frames_Per_Chunk = 4096;          // frames buffered per write
constexpr double Pi = 3.14159265358979323846;

// Channel order of KV_ECU.cfg.
enum Channel : std::size_t {
    Ch_RPM,          // rpm, Prec 0
    Ch_Gas,          // ms x100
    Ch_Petrol,       // ms x100
    Ch_TempVap,      // degC x10
    Ch_TempGas,      // degC x10
    Ch_TempAUX1,     // degC x10, coolant
    Ch_TempAUX2,     // degC x10, spare sensor (inactive in the configuration)
    Ch_PressDiff,    // bar x100, rail over manifold
    Ch_PressColl,    // bar x100, manifold absolute
    Ch_PressInject,  // bar x100, rail absolute
    Ch_TPS,          // V x100
    Ch_Lambda,       // V x1000
    Ch_Power,        // V x100, supply
    Ch_Detonation,   // V x100, knock sensor (inactive in the configuration)
    Channel_Count
};

using Frame = std::array<std::int16_t, Channel_Count>;

// Small deterministic generator for sensor noise (xorshift32 with a fixed seed).
class Noise_Source {
  public:
    // Uniform value in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_ = 0x2545F491u;
};

double Smooth_Step(double x) {
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(Pi * x);
}

// Derivative of Smooth_Step with respect to x.
double Smooth_Step_Slope(double x) {
    if (x <= 0.0 || x >= 1.0) {
        return 0.0;
    }
    return 0.5 * Pi * std::sin(Pi * x);
}

std::int16_t To_Sample(double value) {
    const double rounded = std::round(value);
    return static_cast<std::int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

// The engine: one rev cycle a minute. Idle, a smooth run-up to about 3000 rpm, a hold, the
// throttle snaps shut and the engine falls back to idle.
struct Engine_State {
    double rpm_share;  // 0 at idle, 1 at the cycle's peak
    double rpm;
    double throttle;  // 0 closed, 1 wide open
    bool fuel_cut;    // overrun: throttle shut while the engine is still fast
};

Engine_State Engine_At(double t) {
    constexpr double Cycle = 60.0;
    constexpr double Rise_Start = 25.0;
    constexpr double Rise_Time = 6.0;
    constexpr double Fall_Start = 45.0;
    constexpr double Fall_Time = 7.0;
    constexpr double Idle_Rpm = 850.0;

    const double cycle_index = std::floor(t / Cycle);
    const double s = t - cycle_index * Cycle;
    const double peak = 3000.0 + 120.0 * std::sin(1.7 * cycle_index);

    double share = 0.0;
    double slope = 0.0;  // d(share)/dt
    if (s < Fall_Start) {
        share = Smooth_Step((s - Rise_Start) / Rise_Time);
        slope = Smooth_Step_Slope((s - Rise_Start) / Rise_Time) / Rise_Time;
    } else {
        share = 1.0 - Smooth_Step((s - Fall_Start) / Fall_Time);
        slope = -Smooth_Step_Slope((s - Fall_Start) / Fall_Time) / Fall_Time;
    }

    Engine_State engine{};
    engine.rpm_share = share;
    // Idle speed wanders a little.
    engine.rpm = Idle_Rpm + (peak - Idle_Rpm) * share + 12.0 * std::sin(2.0 * Pi * t / 7.3) +
                 6.0 * std::sin(2.0 * Pi * t / 2.9);
    // Holding the revs without load needs a little throttle, spinning up needs more.
    const double throttle = 0.2 * share + 1.2 * slope;
    engine.throttle = std::clamp(throttle, 0.0, 1.0);
    engine.fuel_cut = slope < 0.0 && engine.rpm > 1400.0;
    return engine;
}

// Produces the frames one after another; the lambda probe's swing keeps its phase between them.
class Signal_Generator {
  public:
    Frame Next_Frame();

  private:
    Noise_Source noise_;
    double lambda_phase_ = 0.0;
    std::uint64_t index_ = 0;
};

Frame Signal_Generator::Next_Frame() {
    const std::uint64_t index = index_++;
    const double t = static_cast<double>(index) / Sample_Rate;
    const Engine_State engine = Engine_At(t);
    Frame frame{};

    frame[Ch_RPM] = To_Sample(engine.rpm + 3.0 * noise_.Next());

    // Temperatures warm up towards their working values.
    const double temp_vap = 45.0 - 25.0 * std::exp(-t / 300.0);
    const double temp_gas = 30.0 - 12.0 * std::exp(-t / 420.0);
    const double temp_coolant = 86.0 - 66.0 * std::exp(-t / 500.0);
    const double temp_spare = 21.5 + 0.3 * std::sin(2.0 * Pi * t / 600.0);
    frame[Ch_TempVap] = To_Sample(temp_vap * 10.0 + 0.4 * noise_.Next());
    frame[Ch_TempGas] = To_Sample(temp_gas * 10.0 + 0.4 * noise_.Next());
    frame[Ch_TempAUX1] = To_Sample(temp_coolant * 10.0 + 0.4 * noise_.Next());
    frame[Ch_TempAUX2] = To_Sample(temp_spare * 10.0 + 0.4 * noise_.Next());

    // The engine starts on petrol and goes over to gas once the vaporizer is warm enough.
    const bool on_gas = temp_vap >= 25.0;

    // Manifold pressure: high while the throttle opens, low on the overrun.
    const double press_coll = 0.34 + 0.5 * engine.throttle - 0.14 * engine.rpm_share;
    const double press_diff = 1.12 - 0.06 * engine.throttle - 0.02 * engine.rpm_share;
    frame[Ch_PressColl] = To_Sample(press_coll * 100.0 + 0.6 * noise_.Next());
    frame[Ch_PressDiff] = To_Sample(press_diff * 100.0 + 0.6 * noise_.Next());
    frame[Ch_PressInject] = To_Sample((press_coll + press_diff) * 100.0 + 0.6 * noise_.Next());

    // Injection times follow the air the engine takes in; the gas injectors open longer.
    double petrol_ms = 2.2 + 3.2 * press_coll * (0.6 + 0.4 * engine.rpm_share) +
                       1.5 * engine.throttle + 0.03 * noise_.Next();
    if (engine.fuel_cut) {
        petrol_ms = 0.0;
    }
    const double gas_ms = on_gas && !engine.fuel_cut ? 1.3 * petrol_ms + 0.4 : 0.0;
    frame[Ch_Petrol] = To_Sample(petrol_ms * 100.0);
    frame[Ch_Gas] = To_Sample(gas_ms * 100.0);

    frame[Ch_TPS] = To_Sample((0.55 + 3.9 * engine.throttle) * 100.0 + 0.5 * noise_.Next());

    // Narrow-band lambda probe: cold and flat at first, then swinging rich and lean at a rate
    // that rises with engine speed, lean on the overrun.
    double lambda_v = 0.45;
    if (t > 30.0) {
        const double swing_hz = 0.25 + 0.45 * engine.rpm_share;
        lambda_phase_ += 2.0 * Pi * swing_hz / Sample_Rate;
        const double wave = std::tanh(1.8 * std::sin(lambda_phase_)) / std::tanh(1.8);
        const double warm = Smooth_Step((t - 30.0) / 20.0);
        lambda_v = 0.45 + warm * (0.05 + 0.4 * wave);
    }
    if (engine.fuel_cut) {
        lambda_v = 0.08;
    }
    frame[Ch_Lambda] = To_Sample(lambda_v * 1000.0 + 4.0 * noise_.Next());

    // Supply voltage: the alternator charges a little harder at higher speed.
    const double power_v = 13.85 + 0.2 * engine.rpm_share + 0.03 * std::sin(2.0 * Pi * t / 11.0);
    frame[Ch_Power] = To_Sample(power_v * 100.0 + 1.0 * noise_.Next());

    // Knock sensor: background noise growing with speed.
    const double knock_v = 0.08 + 0.22 * engine.rpm_share + 0.03 * std::fabs(noise_.Next());
    frame[Ch_Detonation] = To_Sample(knock_v * 100.0);

    return frame;
}

std::string Fixed_Width(std::string_view text, std::size_t width, bool right_align) {
    std::string field(text.substr(0, width));
    const std::string pad(width - field.size(), ' ');
    return right_align ? pad + field : field + pad;
}

std::vector<unsigned char> Make_Header() {
    std::string text;
    text += Fixed_Width("5", 3, true);             // Frequency
    text += Fixed_Width("14.12.2026", 10, false);  // File_Date
    text += Fixed_Width("09:41", 5, false);        // File_Time
    text += Fixed_Width("KV ECU", 16, false);      // ECU_Name
    text += Fixed_Width("02.03.2026", 10, false);  // ECU_Date
    text += Fixed_Width("1.05", 4, false);         // ECU_Version
    text += "\r\n";

    std::vector<unsigned char> header(Data_Offset, 0);
    std::memcpy(header.data(), text.data(), text.size());
    return header;
}

void Put_Frame(const Frame& frame, std::vector<unsigned char>& out) {
    for (const std::int16_t sample : frame) {
        const auto bits = static_cast<std::uint16_t>(sample);
        out.push_back(static_cast<unsigned char>(bits & 0xFFu));
        out.push_back(static_cast<unsigned char>(bits >> 8));
    }
}

bool Parse_Frames(std::string_view text, std::uint64_t& frames) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, frames);
    return error == std::errc{} && end == last && frames <= Max_Frames;
}

class Output_File {
  public:
    explicit Output_File(std::string path) : path_(std::move(path)) {}
    Output_File(const Output_File&) = delete;
    Output_File& operator=(const Output_File&) = delete;
    ~Output_File() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

    bool Open() {
        file_ = std::fopen(path_.c_str(), "wb");
        return file_ != nullptr || Fail("cannot create");
    }

    bool Write(const std::vector<unsigned char>& bytes) {
        if (bytes.empty()) {
            return true;
        }
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() ||
               Fail("cannot write");
    }

    bool Close() {
        std::FILE* file = file_;
        file_ = nullptr;
        return std::fclose(file) == 0 || Fail("cannot finish writing");
    }

  private:
    bool Fail(const char* what) {
        const int code = errno;
        std::fprintf(stderr, "make_sample_recording: %s \"%s\": %s\n", what, path_.c_str(),
                     code != 0 ? std::strerror(code) : "unknown error");
        return false;
    }

    std::string path_;
    std::FILE* file_ = nullptr;
};

void Print_Usage() {
    std::fprintf(stderr,
                 "usage: make_sample_recording OUTPUT.osc [FRAMES]\n"
                 "  FRAMES  number of frames of %zu channels, 0 to %llu (default %llu)\n",
                 static_cast<std::size_t>(Channel_Count),
                 static_cast<unsigned long long>(Max_Frames),
                 static_cast<unsigned long long>(Default_Frames));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        Print_Usage();
        return 2;
    }
    std::uint64_t frames = Default_Frames;
    if (argc == 3 && !Parse_Frames(argv[2], frames)) {
        std::fprintf(stderr, "make_sample_recording: invalid frame count \"%s\"\n", argv[2]);
        Print_Usage();
        return 2;
    }

    Output_File output(argv[1]);
    if (!output.Open() || !output.Write(Make_Header())) {
        return 1;
    }

    Signal_Generator generator;
    std::vector<unsigned char> chunk;
    chunk.reserve(Frames_Per_Chunk * Channel_Count * 2);
    for (std::uint64_t index = 0; index < frames; ++index) {
        Put_Frame(generator.Next_Frame(), chunk);
        if (chunk.size() >= Frames_Per_Chunk * Channel_Count * 2) {
            if (!output.Write(chunk)) {
                return 1;
            }
            chunk.clear();
        }
    }
    if (!output.Write(chunk) || !output.Close()) {
        return 1;
    }
    return 0;
}
