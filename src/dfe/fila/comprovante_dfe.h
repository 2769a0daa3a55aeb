#pragma once
// The receipt of an issued document (NFC-e DANFE, simplified NF-e DANFE, SAT extract) and of its
// cancellation: printed on the receipt printer, drawn as a PDF or handed back as text. The texts
// come from the builders of the document kinds, installed by the program; they carry the receipt
// markup ("@BOLD", "@IDVIA", "@VIAE", "@VIAC", "@BARCODE", "@QRCODE") that the printer layer and
// the PDF drawing here both understand. A printer failure never loses the receipt: the PDF takes
// its place.
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The layout choice handed to the NFC-e DANFE: the summary layout, and the one copy a reprint of
// an off-line contingency document asks for (none: the copies name themselves).
namespace LayoutComprovanteDFe {
constexpr int Resumido = 1;
constexpr int ViaEstabelecimento = 0x10;
constexpr int ViaConsumidor = 0x20;
}  // namespace LayoutComprovanteDFe

namespace ModoComprovanteDFe {
constexpr int Imprimir = 0;
constexpr int PDF = 1;
constexpr int Texto = 2;
}  // namespace ModoComprovanteDFe

// What the receipts need from the document builders and the coupon screens; every answer of the
// stand-in is empty (no text, no picture, no credit sale).
class TextosComprovanteDFe {
public:
    virtual ~TextosComprovanteDFe() = default;
    // textoPuro: the plain-text variant of the layout (mode 2).
    virtual QStringList DANFENFCe(const QString& xml, bool cancelamento, int layout, bool textoPuro) = 0;
    virtual QStringList DANFENFeSimplificado(const QString& xml, bool cancelamento, bool textoPuro) = 0;
    virtual QStringList ExtratoSAT(const QString& xml, bool textoPuro) = 0;
    virtual QStringList ExtratoCancelamentoSAT(const QString& xmlVenda, const QString& xmlCancelamento) = 0;
    // The full NF-e DANFE as a PDF (mode 1 of an NF-e).
    virtual bool DANFENFePDF(const QString& chave, const QString& xml) = 0;
    virtual QImage CodigoBarras(const QString& texto) = 0;
    virtual QImage QRCode(const QString& texto) = 0;
    // The stored coupon was a credit sale with a customer: another receipt follows, no cut.
    virtual bool VendaAPrazoComCliente(int32_t cupom) = 0;
};
// nullptr puts the stand-in back; the caller keeps ownership.
void instaleTextosComprovanteDFe(TextosComprovanteDFe* textos);
// How a PDF with a made-up name is opened for the operator (the system's viewer by default).
void instaleAberturaPDFDFe(std::function<void(const QString& arquivo)> abra);
bool textosComprovanteDFeInstalados();
// Opens a finished PDF for the operator through that.
void DFe_AbraPDF(const QString& arquivo);

void DFe_ImprimaComprovante(int modo, int32_t id, int copias, QStringList& texto, int layout, bool semCorte);
void DFe_ImprimaComprovanteCancelamento(int modo, int32_t id, QStringList& texto);

// Draws the receipt text as a PDF (page 559 x 789 points, a copy per page run); an empty file name
// makes one up in the documents folder and opens it. True unless the file could not be written.
bool DFe_GereComprovantePDF(const QStringList& texto, int copias, const QString& arquivo);
// "<model> (GERADO EM DDMMYYYY HHMM)<tick><tick>.PDF" in the documents folder.
QString DFe_NomeComprovantePDF();

// The PDF drawing as a list of steps, so that the layout can be checked without reading a PDF.
struct PassoComprovantePDF {
    enum Tipo { Texto, Regua, Lateral, Imagem, NovaPagina } tipo = Texto;
    int x = 0, y = 0, largura = 0, altura = 0;
    QString texto;
    bool negrito = false;
    QImage imagem;
};
QList<PassoComprovantePDF> DFe_MonteComprovantePDF(const QStringList& texto, int copias, int colunas);
