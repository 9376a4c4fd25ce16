// Building an output text of known size: the writer runs once to count the
// bytes and once to append them to a string reserved to that size, so a
// long export never holds more than itself (no regrowth, no second copy).
#pragma once

#include <string>
#include <string_view>

namespace kelvash {

class TextSink {
public:
    // Counts only.
    TextSink() = default;
    explicit TextSink(std::string* out) : out_(out) {}

    void Add(std::string_view text)
    {
        if (out_) out_->append(text);
        else size_ += text.size();
    }
    void Add(char c) { Add(std::string_view(&c, 1)); }
    void Repeat(char c, size_t n)
    {
        if (out_) out_->append(n, c);
        else size_ += n;
    }
    size_t Size() const { return size_; }

private:
    std::string* out_ = nullptr;
    size_t size_ = 0;
};

// write(TextSink&) run twice: to measure, then to fill.
template <class Writer>
std::string BuildText(const Writer& write)
{
    TextSink counter;
    write(counter);
    std::string text;
    text.reserve(counter.Size());
    TextSink sink(&text);
    write(sink);
    return text;
}

}  // namespace kelvash
