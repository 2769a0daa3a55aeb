#pragma once
// Network locks between the tills that share a data folder. A lock NAME is the control file
// NAME.CTL (the name in capitals, whatever the caller's spelling) held open under an exclusive
// whole-file lock of the open (common/arquivos.h): the lock that ArquivoDisponivel sees, that
// excludes other stations and other opens of this process alike, and that ends with the holder,
// however it ends. Control files are created holding "Arquivo de controle" and writable by every
// user, so that every till of the station can lock them.
//
// The operations are EstadoMain::TravarArquivoControle, LiberarArquivoControle and
// AguardarLiberacaoArquivoRede (common/estado.h). A take that finds the name already held by the
// same thread counts one more hold, and each release undoes one: nested code never frees an
// outer hold. Other threads of this process exclude each other as stations do.
#include <QString>

#include <functional>

// The bounded wait of the callers that wait for a station to let go: up to 300 tries 200 ms
// apart (about a minute), with the notice in the status line.
inline constexpr int TentativasAguardarRede = 300;
inline constexpr int IntervaloAguardarRedeMs = 200;
inline constexpr const char* AvisoAguardandoRede =
    "Aguardando liberação do arquivo em rede para utilização...";
inline constexpr const char* ConteudoArquivoControle = "Arquivo de controle";

struct OpcoesTravaRede {
    // The folder of the control file (the history folder, the program folder); empty: the
    // shared data folder.
    QString pasta;
    // Insist while another station holds it, as TentativasAguardarRede says; without it one
    // try.
    bool aguardar = false;
    // Receives why a take was refused: EmUsoPorOutraEstacao or the system's reason.
    QString* motivo = nullptr;
};
// The reason of a take refused because another station or thread holds the lock.
inline constexpr const char* EmUsoPorOutraEstacao = "em uso por outra estação";

// The control file of a lock: the folder (the data folder when empty) and NAME.CTL.
QString ArquivoControle(const QString& nome, const QString& pasta = {});

// Holds a network lock for a scope and releases it on every way out.
class TravaArquivoControle {
public:
    explicit TravaArquivoControle(const QString& nome, const OpcoesTravaRede& opcoes = {});
    ~TravaArquivoControle();
    TravaArquivoControle(const TravaArquivoControle&) = delete;
    TravaArquivoControle& operator=(const TravaArquivoControle&) = delete;
    bool obtida() const { return obtida_; }
    explicit operator bool() const { return obtida_; }

private:
    QString nome_, pasta_;
    bool obtida_ = false;
};

// Whether the lock could be had now, without holding it: true when no other station or thread
// holds it (or this thread does); while another holds it, it is taken as the options say and let
// go at once. The control file's open is kept from one call to the next while its name holds the
// same file, so the common answer costs one look at the lock and one at the name.
bool TravaRedeLivre(const QString& nome, const OpcoesTravaRede& opcoes = {});

// For tests that play another till between this till's open of a control file and its lock
// (deleting or replacing the file there); nullptr removes it.
void instaleEntreAberturaETravaRede(std::function<void()> acao);

// The type of the file system that holds the folder ("ext4", "nfs", "cifs", "fuse"...), as
// the system reports it. Locks hold between machines only on a share that passes them on.
QString TipoSistemaArquivos(const QString& pasta);
// Writes the data folder's file system type to the system log; run at start-up.
void RegistreSistemaArquivosDados();
