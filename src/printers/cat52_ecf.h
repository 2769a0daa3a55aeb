#pragma once
// The CAT 52 files (Nota Fiscal Paulista) of printer models 27 and 28: the printer's memories read
// over the serial port into a memory file by one library (LEITURA), and each day's file made from
// it by another (ATO17), named after NFP_<terminal>.INI and signed. Both drivers of those models
// generate through here, each with its own way of reading the serial number and its memory file.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The status record the reading library fills: its size, the total work, the work done and its
// message.
struct StatusLeituraMemorias {
    int32_t tamanho = 148;
    int32_t reservado1 = 0, reservado2 = 0;
    int32_t total = 0;
    int32_t feito = 0;
    char mensagem[128] = {};
};

class BibliotecaLeituraMemorias {
public:
    virtual ~BibliotecaLeituraMemorias() = default;
    virtual int DLLReadDefineBaudRate(int velocidade) = 0;
    // Starts the reading of the printer's memories into the file; returns before it ends.
    virtual int DLLReadLeMemorias(const QString& porta, const QString& arquivo, const QString& serie, int opcao) = 0;
    virtual int DLLReadStatus(StatusLeituraMemorias& status) = 0;
};

class BibliotecaAto17 {
public:
    virtual ~BibliotecaAto17() = default;
    // The file of the days inicial..final (YYYYMMDD) from the memory file.
    virtual int DLLATO17GeraArquivo(const QString& memoria, const QString& destino, const QString& inicial,
                                    const QString& final_, char tipo, const QString& reservado,
                                    const QString& formato) = 0;
};

// The libraries in use: the ones installed, else, on the station's simulated printer, the
// stand-ins over it; nullptr when there is none.
BibliotecaLeituraMemorias* bibliotecaLeituraMemorias();
BibliotecaAto17* bibliotecaAto17();
void instaleBibliotecasCAT52(BibliotecaLeituraMemorias* leitura, BibliotecaAto17* ato17);

// One character of a day, month or two-digit year in a CAT 52 file name: 1..9 as digits, 10..31
// as A..V, nothing otherwise.
QString ReturnDigitoNFP(int numero);
// The folder and name of a day's file: the codes and folder of NFP_<terminal>.INI (created with its
// table of codes when missing, the folder then "C:\"), the serial's last five characters, ".", and
// the day, month and year as three characters. Both empty for an invalid day.
void MonteNomeArquivoNFP(const QDate& dia, const QString& serie, QString& pasta, QString& nome);

// What a generation needs of its driver.
struct FonteCAT52 {
    std::function<std::optional<QString>()> numeroSerie;  // nullopt: could not be read
    QString arquivoMemoria;                               // "ELGIN.TDM", "URANO.TDM"
};

// The files of the days inicial..final (DD/MM/YYYY) into pasta (with a trailing separator; empty:
// the folder of NFP_<terminal>.INI). 0 when every day's file was made and signed; 12 when the serial
// number or the memories could not be read, or when any day yielded no signed file (those days are
// named to the operator).
uint16_t GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, bool mensagem,
                          const QString& pasta, const FonteCAT52& fonte);
