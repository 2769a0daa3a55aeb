// The precompiled headers are made with this empty source (cmake/Areas.cmake).
