#pragma once
// What the operations of the printer layer share: the model tests, the way to a driver, the
// MP-20 FI command cycle and the BemaFI32 call cycle, the layer's notice and its seams. Only the
// layer's own files include this.
#include "printers/bemafi32.h"
#include "printers/impfiscal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace camada {

inline constexpr uint16_t MP20 = 1, MFD = 11;

uint16_t modelo();
bool em(std::initializer_list<uint16_t> modelos);
// The thirteen models with a driver.
bool comDriver();
// The feature the models' drivers are, as the hook table and the notice name it.
QString FuncionalidadeDriverECF();

// The driver of the configured model; the answer for a model whose driver is not installed.
template <class R, class F>
R viaDriver(R semDriver, F&& chamada) {
    DriverECF* d = driverECF(modelo());
    return d ? chamada(*d) : semDriver;
}

// --- MP-20 FI -----------------------------------------------------------------------------------

// ESC|nn|field|...|ESC
QString comandoMP20(const QString& numero, const QStringList& campos = {});

enum class RespostaMP20 { Nenhuma, Status, StatusMantido, Dados, DadosMantido };

struct OpcoesMP20 {
    bool apagueStatus = true;     // STATUS.RET deleted before the command
    RespostaMP20 resposta = RespostaMP20::Status;
    bool leiaAntesDeFechar = false;
    bool analise = true;          // the reply analysis decides 0 or 11
    // The data reply of a reading is exactly this wide (0: any text), in digits unless told;
    // anything else, none included, answers another command or was cut: no answer (11), retorno
    // cleared.
    int largura = 0;
    bool soDigitos = true;
};

// The MP-20 FI command cycle: delete, open (10), send (-3: 13, -2: 12, 1: 11), close (15), read
// the reply into retorno, check its width (11), analyse it (11). MP20FI.RET is always deleted
// first: a reply without data never finds an earlier reading's.
uint16_t CicloMP20(uint16_t porta, const QString& comando, QString& retorno, const OpcoesMP20& opcoes = {});
// A data reply of exactly n characters, digits when asked.
bool RespostaCabeMP20(const QString& dados, int n, bool soDigitos = true);
// FormataTX's answer as the layer's code (0 for the answers taken as done).
uint16_t CodigoFormataTX(int resposta);
void ApagueRetornoMP20(const QString& nome);
bool ExisteRetornoMP20(const QString& nome);
// The first line of a reply file ("" when missing); deleted after reading when asked.
QString LeiaRetornoMP20(const QString& nome, bool apagar);
// A money or quantity text without its comma (and its minus sign).
QString semVirgula(const QString& texto);

// --- BemaFI32 -----------------------------------------------------------------------------------

extern int32_t iRetorno;
using ChamadaBemaFI32 = std::function<int(BibliotecaBemaFI32&)>;
// One library call kept in iRetorno; false when the library raised or is missing.
bool ChameBemaFI32(const ChamadaBemaFI32& chamada);
// Open (10), call (20), Analisa_iRetorno.
uint16_t CicloBemaFI32(uint16_t porta, QString& retorno, const ChamadaBemaFI32& chamada);
QByteArray brancos(int n);
// The MFD printer's state bytes, the printer reset first unless it is the MP4200; a NAK is shown.
// 0, or 20 when the library raised.
uint16_t EstadoImpressoraMFD(int& ack, int& st1, int& st2);
QString texto(const QByteArray& buffer);  // the buffer as text, blanks trimmed

// --- Fiscal files the drivers hand over -------------------------------------------------------

// Signs a file taken from the printer with the layer's EAD signer; false when it could not.
bool AssineArquivoFiscal(const QString& arquivo);
// Offers a signed file to the operator under its display name.
void OferecaArquivoFiscal(const QString& arquivo, const QString& nome);

// --- The layer's notice and seams ---------------------------------------------------------------

void AvisoECF(const QString& titulo, const QString& texto);
// Records a non-fiscal document the printer printed (0 Z, 1 X or plain report, 3 linked voucher,
// 4 withdrawal or supply, 5 cancellation, 6 MFD management report).
void RegistreDocumentoNaoFiscal(int tipo);
void Pausa(int milissegundos);
void DebugECFLog(const QString& texto);

// Keyboard and mouse blocked while the printer prints, unless the station asked otherwise.
class BloqueioEntrada {
public:
    BloqueioEntrada();
    ~BloqueioEntrada();
    BloqueioEntrada(const BloqueioEntrada&) = delete;
    BloqueioEntrada& operator=(const BloqueioEntrada&) = delete;

private:
    bool ativo_;
};

}  // namespace camada
