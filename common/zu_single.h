#pragma once
// The global instance of a window class (FormMemo, FormTblInf, ...): the first window of the class
// becomes it, and the global is cleared when that window goes, so other windows that test the
// global never reach a window that is gone.
template <typename T>
class TSingleInstance {
public:
    TSingleInstance(T *&ArgGlobal, T *ArgWindow) : FGlobal(ArgGlobal), FWindow(ArgWindow)
    {
        if (!FGlobal)
            FGlobal = FWindow;
    }
    ~TSingleInstance()
    {
        if (FGlobal == FWindow)
            FGlobal = nullptr;
    }
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

private:
    T *&FGlobal;
    T *FWindow;
};
