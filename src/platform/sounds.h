#pragma once

namespace warmika {

// The four sound effects of the counter. Each call starts the sound and
// returns at once; a sound that cannot play is skipped without a word.
class Sounds
{
public:
    virtual ~Sounds() = default;

    virtual void playAdd() = 0;     // a product went into the cart
    virtual void playHold() = 0;    // the cart was put on hold
    virtual void playResume() = 0;  // a held cart was taken back
    virtual void playSuccess() = 0; // a sale was recorded
};

} // namespace warmika
