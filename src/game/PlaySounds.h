#pragma once

// The sound system as the play's parts use it, handed to them by the canvas: effects,
// the music, and the sound switch.
class PlaySounds {
public:
    virtual ~PlaySounds() = default;
    virtual void playEffect(int sound) = 0;
    virtual void loopMusic(int sound) = 0;
    virtual void stopMusic(int sound) = 0;
    virtual bool soundOn() const = 0;
    virtual void switchSound() = 0;
};
