package skyway.stunts;

import org.libsdl.app.SDLActivity;

// SDL's activity runs the game's native SDL_main; this names the libraries it loads, in order.
public class SkywayActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
