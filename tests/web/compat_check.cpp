// The parts of the C++20 library the game uses that the browser build gets from src/compat:
// floating-point to_chars and from_chars, bit_cast, coroutines, the three-way comparison of
// strings. Each case is the standard's answer; scripts/web-test.sh builds this program natively
// (the system's library, the reference) and for the browser (run under node), and both must pass.
#include <bit>
#include <charconv>
#include <compare>
#include <coroutine>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The two tallies are shared by every group of cases: Check raises them, and main prints them and
// turns any failure into exit status 1. A failed case does not stop the run, so one run lists
// every mismatch.
int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

template <class T>
std::string Shortest(T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : "error";
}

// Without a format, to_chars picks the shorter of fixed and scientific notation, and fixed on a
// tie. So 100000 (six characters) becomes "1e+05" (five), while 0.001 stays fixed because "1e-03"
// is just as long.
void ToChars() {
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"},
        {3.0, "3"},
        {-0.0, "-0"},
        {100000.0, "1e+05"},
        {123456789012.0, "123456789012"},
        {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"},
        {0.001, "0.001"},
        {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : doubles) {
        Check(Shortest(c.value) == c.text,
              "to_chars(double " + std::string(c.text) + ") gave " + Shortest(c.value));
    }
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"},
        {16777216.0f, "16777216"},
        {1e10f, "1e+10"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
    };
    for (const auto& c : floats) {
        Check(Shortest(c.value) == c.text,
              "to_chars(float " + std::string(c.text) + ") gave " + Shortest(c.value));
    }
    // Only the substring is required, since a NaN's sign or payload may add characters around it,
    // as in "-nan".
    Check(Shortest(std::nan("")).find("nan") != std::string::npos, "to_chars(NaN)");

    // With a precision, the exact binary value is rounded and exact ties go to the even digit: 2.5
    // gives "2", 3.5 gives "4", and 0.125 to two places gives "0.12". The general format follows
    // printf's %g, which keeps fixed notation down to an exponent of -4.
    const struct {
        double value;
        std::chars_format format;
        int precision;
        const char* text;
    } formatted[] = {
        {2.5, std::chars_format::fixed, 0, "2"},
        {3.5, std::chars_format::fixed, 0, "4"},
        {0.125, std::chars_format::fixed, 2, "0.12"},
        {1e21, std::chars_format::fixed, 0, "1000000000000000000000"},
        {1234.5, std::chars_format::scientific, 2, "1.23e+03"},
        {0.0001, std::chars_format::general, 3, "0.0001"},
    };
    for (const auto& c : formatted) {
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, c.value, c.format, c.precision);
        const std::string got = result.ec == std::errc() ? std::string(text, result.ptr) : "error";
        Check(got == c.text, "to_chars with a precision, " + std::string(c.text) + ": " + got);
    }

    // "0.1234" needs six characters and only three are there. On this error the pointer is the
    // buffer's end and the contents are unspecified, so the check leaves the contents alone.
    char small[3];
    const auto tooLong = std::to_chars(small, small + sizeof small, 0.1234);
    Check(tooLong.ec == std::errc::value_too_large && tooLong.ptr == small + sizeof small,
          "to_chars into a buffer too small says so");
}

void FromChars() {
    // Preset in each output before the call: from_chars must leave its output alone on an error,
    // and no successful case yields 42, so a stray write shows.
    const double untouched = 42.0;
    // The longest prefix that fits the format is read. "1e" yields 1 with one character used, as
    // an exponent needs digits; "0x10" stops at the x. Fixed takes no exponent, so "1e5" reads as
    // 1, while scientific demands one, so "15" fails. Hex reads "1p3" as 1 × 2^3 = 8. An
    // out-of-range number still counts as read: "1e400" uses all 5 characters.
    const struct {
        const char* text;
        std::chars_format format;
        std::errc error;
        int used;      // characters read
        double value;  // when read
    } cases[] = {
        {"1.5", std::chars_format::general, std::errc(), 3, 1.5},
        {"-2.25e2", std::chars_format::general, std::errc(), 7, -225.0},
        {".5", std::chars_format::general, std::errc(), 2, 0.5},
        {"5.", std::chars_format::general, std::errc(), 2, 5.0},
        {"12abc", std::chars_format::general, std::errc(), 2, 12.0},
        {"1e", std::chars_format::general, std::errc(), 1, 1.0},
        {"1e+", std::chars_format::general, std::errc(), 1, 1.0},
        {"1e5x", std::chars_format::general, std::errc(), 3, 1e5},
        {"0x10", std::chars_format::general, std::errc(), 1, 0.0},
        {"1e5", std::chars_format::fixed, std::errc(), 1, 1.0},
        {"2e3", std::chars_format::scientific, std::errc(), 3, 2000.0},
        {"15", std::chars_format::scientific, std::errc::invalid_argument, 0, untouched},
        {"+1", std::chars_format::general, std::errc::invalid_argument, 0, untouched},
        {" 1", std::chars_format::general, std::errc::invalid_argument, 0, untouched},
        {".", std::chars_format::general, std::errc::invalid_argument, 0, untouched},
        {"-", std::chars_format::general, std::errc::invalid_argument, 0, untouched},
        {"", std::chars_format::general, std::errc::invalid_argument, 0, untouched},
        {"1e400", std::chars_format::general, std::errc::result_out_of_range, 5, untouched},
        {"-1e400", std::chars_format::general, std::errc::result_out_of_range, 6, untouched},
        {"1p3", std::chars_format::hex, std::errc(), 3, 8.0},
        {"-Infinity", std::chars_format::general, std::errc(), 9,
         -std::numeric_limits<double>::infinity()},
        {"info", std::chars_format::general, std::errc(), 3,
         std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        double value = untouched;
        const auto result =
            std::from_chars(text.data(), text.data() + text.size(), value, c.format);
        const int used = static_cast<int>(result.ptr - text.data());
        // Values are compared exactly, without a tolerance, because from_chars must give the
        // nearest representable value.
        const bool ok = result.ec == c.error &&
                        (c.error == std::errc::invalid_argument ? used == 0 : used == c.used) &&
                        value == c.value;
        char got[96];
        std::snprintf(got, sizeof got, "errc %d, read %d, value %g", static_cast<int>(result.ec),
                      used, value);
        Check(ok, "from_chars(\"" + text + "\"): " + got);
    }

    // NaN is unequal even to itself, so it cannot go through the table's == comparison and is
    // tested with isnan. The parenthesised part must be consumed too.
    double nan = 0.0;
    const std::string nanText = "nan(123)";
    const auto nanRead = std::from_chars(nanText.data(), nanText.data() + nanText.size(), nan);
    Check(nanRead.ec == std::errc() && nanRead.ptr == nanText.data() + nanText.size() &&
              std::isnan(nan),
          "from_chars(\"nan(123)\")");

    // A number in the middle of a longer text is read up to its end only (the text is not
    // terminated there).
    const std::string longer = "0.25,7";
    double first = 0.0;
    const auto comma = std::from_chars(longer.data(), longer.data() + 4, first);
    Check(comma.ec == std::errc() && comma.ptr == longer.data() + 4 && first == 0.25,
          "from_chars stops at the end it is given");
    // Here digits follow the end of the range, so reading too far would give 123 or 1234 instead
    // of 12.
    const std::string digitsBeyond = "1234";
    double cut = 0.0;
    std::from_chars(digitsBeyond.data(), digitsBeyond.data() + 2, cut);
    Check(cut == 12.0, "from_chars reads no digit past the end it is given");

    // 3.5e39 fits a double but exceeds the largest float, about 3.4e38, so the range checked must
    // be that of the output type.
    float f = 1.0f;
    const std::string big = "3.5e39";
    const auto tooBig = std::from_chars(big.data(), big.data() + big.size(), f);
    Check(tooBig.ec == std::errc::result_out_of_range && f == 1.0f,
          "from_chars(float \"3.5e39\") is out of range");
    const std::string tenth = "0.1";
    std::from_chars(tenth.data(), tenth.data() + tenth.size(), f);
    Check(f == 0.1f, "from_chars(float \"0.1\") is the nearest float");
}

void BitCast() {
    Check(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");
    // constexpr makes bit_cast run at compile time; a wrong pattern stops the build here instead
    // of counting as a failed case.
    constexpr std::uint64_t bits = std::bit_cast<std::uint64_t>(-2.0);
    static_assert(bits == 0xc000000000000000ull);
    Check(std::bit_cast<double>(bits) == -2.0, "bit_cast back to a double");
}

// A coroutine that counts its steps, with a continuation resumed by symmetric transfer.
struct Steps {
    struct promise_type {
        int* counter = nullptr;
        // Null unless another coroutine awaits this one; Final reads it when the body ends.
        std::coroutine_handle<> continuation;
        Steps get_return_object() {
            return Steps{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body does not start until the first resume, so a caller can still set the
        // continuation.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            // Returning a handle resumes that coroutine in place of this one. With nobody waiting,
            // the no-op handle returns control to whoever called resume().
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (h.promise().continuation) {
                    return h.promise().continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        // Suspending at the end keeps the frame alive, which is what makes done() valid afterwards
        // and leaves destroy() to the holder of the handle.
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The frame keeps only the pointer, so the int must outlive the coroutine. The first resume takes
// the count to 1, the second to 3.
Steps Count(int* counter) {
    ++*counter;
    co_await std::suspend_always{};
    ++*counter;
    co_await std::suspend_never{};
    ++*counter;
}

Steps Outer(int* counter, Steps* inner) {
    struct Await {
        Steps* inner;
        bool await_ready() { return false; }
        // The continuation is stored before inner is resumed, since inner reads it at its end.
        // Inner must be suspended and not yet done.
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> me) {
            inner->handle.promise().continuation = me;
            return inner->handle;
        }
        void await_resume() {}
    };
    co_await Await{inner};
    *counter += 100;
}

void Coroutines() {
    int counter = 0;
    Steps steps = Count(&counter);
    Check(counter == 0 && !steps.handle.done(), "a coroutine waits at its start");
    steps.handle.resume();
    Check(counter == 1, "a coroutine runs to its first wait");
    steps.handle.resume();
    Check(counter == 3 && steps.handle.done(), "suspend_never goes on; the coroutine ends");
    steps.handle.destroy();

    int outerCount = 0;
    Steps inner = Count(&outerCount);
    Steps outer = Outer(&outerCount, &inner);
    outer.handle.resume();  // runs inner to its first wait
    inner.handle.resume();  // inner ends and hands over to outer
    // The count goes to 1 in the first resume, then to 2 and 3 in the second, whose end passes to
    // outer for the last 100.
    Check(outerCount == 103 && outer.handle.done(), "the end of one coroutine resumes another");
    inner.handle.destroy();
    outer.handle.destroy();

    const auto noop = std::noop_coroutine();
    noop.resume();
    Check(static_cast<bool>(noop) && !noop.done(), "noop_coroutine does nothing, never ends");
    Check(std::coroutine_handle<>() == nullptr, "a default handle is null");
}

struct Key {
    std::string text;
    int size = 0;
    // The defaulted <=> also declares a defaulted ==, which the equality of keys relies on.
    // Members compare in declaration order, so {"a", 2} comes before {"b", 1} despite its larger
    // size.
    auto operator<=>(const Key&) const = default;
};

void ThreeWay() {
    Check((std::string("apple") <=> std::string("pear")) < 0, "strings order by <=>");
    Check((std::string("b") <=> std::string("b")) == 0, "equal strings are equivalent");
    Check(Key{"a", 2} < Key{"b", 1} && Key{"a", 1} < Key{"a", 2} && Key{"a", 1} == Key{"a", 1},
          "a defaulted <=> orders by its members in turn");
}

}  // namespace

int main() {
    ToChars();
    FromChars();
    BitCast();
    Coroutines();
    ThreeWay();
    std::printf("compat: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
