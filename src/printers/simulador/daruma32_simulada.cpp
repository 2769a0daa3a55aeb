#include "printers/simulador/daruma32_simulada.h"

#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

#include "common/codec.h"

#include <QThread>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace daruma32simulada {

QString centavosD32(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

bool valorD32(const QString& texto, Valor& v) {
    bool ok = false;
    v = TextoToValor4Dec(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty();
}

void escrevaD32(QByteArray& buffer, const QByteArray& b) {
    std::memcpy(buffer.data(), b.constData(), size_t(qMin(buffer.size(), b.size())));
}

// The printer's line width: a block of whole lines is cut into them.
QString linhasD32(const QString& texto) {
    QStringList linhas;
    for (const QString& parte : texto.split('\n'))
        for (qsizetype i = 0; i < qMax<qsizetype>(parte.size(), 1); i += 48) linhas << parte.mid(i, 48).trimmed();
    return linhas.join('\n');
}

QDate dataD32(const QString& t) {
    const QString s = t.trimmed();
    return s.size() == 10 ? QDate::fromString(s, "dd/MM/yyyy") : QDate::fromString(s, "dd/MM/yy").addYears(100);
}

}  // namespace daruma32simulada

using namespace daruma32simulada;

Daruma32Simulada::Daruma32Simulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

int Daruma32Simulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return 0;
    const FalhaComandoECF f = ecf_->receba(descricao);
    if (ecf_->falhas().excecao) throw std::runtime_error("Daruma32: falha da biblioteca");
    if (ecf_->falhas().atrasoMs > 0) QThread::msleep(ulong(ecf_->falhas().atrasoMs));
    switch (f) {
    case FalhaComandoECF::SemResposta: return 0;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return -1;
    case FalhaComandoECF::Nenhuma: break;
    }
    ultimo_ = acao();
    return ultimo_.executado() ? 1 : -1;
}

int Daruma32Simulada::leituras(const QString& descricao,
                               const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha) {
    return comando(descricao, [&] {
        const QString ruido = ecf_->falhas().ruido;
        preencha([&](QByteArray& buffer, const QString& texto) {
            QByteArray b = Codec::paraWin1252(texto);
            if (ruido == QLatin1String("CORTE")) b = b.left(b.size() / 2);
            if (ruido == QLatin1String("LIXO"))
                for (char& c : b)
                    if (c >= '0' && c <= '9') c = char('K' + (c - '0'));
            escrevaD32(buffer, b);
        });
        return ecf_->sucesso();
    });
}

int Daruma32Simulada::leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta) {
    return leituras(descricao, [&](const auto& escreva) { escreva(buffer, resposta()); });
}

QString Daruma32Simulada::codigoAliquota(const QString& aliquota) const {
    const QString a = aliquota.trimmed().toUpper();
    if (a == "FF" || a == "II" || a == "NN") return a;
    Valor taxa;
    if (!valorD32(a, taxa)) return {};
    const auto& lista = ecf_->dados().Aliquotas;
    // The rate by its value: ICMS first, as the till sells goods.
    for (int iss = 0; iss < 2; ++iss)
        for (int i = 0; i < lista.size(); ++i)
            if (lista[i].taxa == taxa && lista[i].iss == (iss == 1)) return IntToStrZeros(2, i + 1);
    return {};
}

int Daruma32Simulada::Daruma_Registry_Porta(const QString& porta) {
    return comando("Daruma_Registry_Porta " + porta, [&] { return ecf_->sucesso(); });
}
int Daruma32Simulada::Daruma_FI_ProgramaHorarioVerao() {
    return comando("Daruma_FI_ProgramaHorarioVerao", [&] { return ecf_->programaHorarioVerao(); });
}
int Daruma32Simulada::Daruma_FI_ProgramaTruncamento() {
    return comando("Daruma_FI_ProgramaTruncamento", [&] { return ecf_->programaTruncamento(true); });
}
int Daruma32Simulada::Daruma_FI_ProgramaArredondamento() {
    return comando("Daruma_FI_ProgramaArredondamento", [&] { return ecf_->programaTruncamento(false); });
}
int Daruma32Simulada::Daruma_FI_LerAliquotasComIndice(QByteArray& aliquotas) {
    return leitura("Daruma_FI_LerAliquotasComIndice", aliquotas, [&] {
        QStringList t;
        const auto& a = ecf_->dados().Aliquotas;
        // An ISS rate's index carries the letter S before its last digit.
        for (int i = 0; i < a.size(); ++i)
            t << (a[i].iss ? "S" + QString::number((i + 1) % 10) : IntToStrZeros(2, i + 1)) + centavosD32(a[i].taxa, 4);
        return t.join(',');
    });
}
int Daruma32Simulada::Daruma_FI_ProgramaAliquota(const QString& aliquota, int iss) {
    return comando(QStringLiteral("Daruma_FI_ProgramaAliquota %1|%2").arg(aliquota).arg(iss), [&] {
        bool ok = false;
        const int c = aliquota.trimmed().toInt(&ok);
        if (!ok || aliquota.trimmed().size() != 4) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->programaAliquota(Valor::deBruto(int64_t(c) * 100), iss == 1);
    });
}
int Daruma32Simulada::Daruma_FI_ProgramaFormasPagamento(const QString& formas) {
    return comando("Daruma_FI_ProgramaFormasPagamento " + formas, [&] { return ecf_->programaFormaPagamento(formas); });
}
int Daruma32Simulada::Daruma_FI_EqualizaFormasPgto() {
    return comando("Daruma_FI_EqualizaFormasPgto", [&] { return ecf_->sucesso(); });
}

// --- Coupon -------------------------------------------------------------------------------------

int Daruma32Simulada::Daruma_FI_AbreCupom(const QString& documento) {
    return comando("Daruma_FI_AbreCupom " + documento, [&] { return ecf_->abreCupom(documento, {}, {}); });
}
int Daruma32Simulada::Daruma_FI_VendeItemTresDecimais(const QString& codigo, const QString& descricao,
                                                      const QString& aliquota, const QString& quantidade,
                                                      const QString& preco, const QString& tipo, const QString& valor) {
    const QString d = QStringLiteral("Daruma_FI_VendeItemTresDecimais %1|%2|%3|%4|%5|%6|%7")
                          .arg(codigo, descricao, aliquota, quantidade, preco, tipo, valor);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        Valor ajuste;
        if (!valorD32(quantidade, i.quantidade) || !valorD32(preco, i.preco) || !valorD32(valor, ajuste) ||
            (tipo != "D" && tipo != "A"))
            return ecf_->recuse(RecusaECF::TipoParametro);
        i.aliquota = codigoAliquota(aliquota);
        if (i.aliquota.isEmpty()) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
        // A discount is a percentage of the item; a surcharge a value.
        if (tipo == "A") i.acrescimo = ajuste;
        else i.desconto = ajuste;
        return ecf_->vendaItem(i, tipo == "D");
    });
}
int Daruma32Simulada::Daruma_FI_CancelaItemAnterior() {
    return comando("Daruma_FI_CancelaItemAnterior", [&] { return ecf_->cancelaItemAnterior(); });
}
int Daruma32Simulada::Daruma_FI_CancelaItemGenerico(const QString& item) {
    return comando("Daruma_FI_CancelaItemGenerico " + item, [&] {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        return ok ? ecf_->cancelaItem(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int Daruma32Simulada::Daruma_FI_CancelaCupom() {
    return comando("Daruma_FI_CancelaCupom", [&] { return ecf_->cancelaCupom(); });
}
int Daruma32Simulada::Daruma_FI_SubTotal(QByteArray& subtotal) {
    return leitura("Daruma_FI_SubTotal", subtotal, [&] { return centavosD32(ecf_->subtotal() + ecf_->dados().Ajuste, 14); });
}
int Daruma32Simulada::Daruma_FI_NumeroCupom(QByteArray& coo) {
    return leitura("Daruma_FI_NumeroCupom", coo, [&] { return IntToStrZeros(6, ecf_->dados().COO); });
}
int Daruma32Simulada::Daruma_FI_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) {
    return comando(QStringLiteral("Daruma_FI_IniciaFechamentoCupom %1|%2|%3").arg(tipo, modo, valor), [&] {
        Valor v;
        if (modo != "$" || !valorD32(valor, v) || (tipo != "A" && tipo != "D")) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->iniciaFechamento(tipo == "A" ? v : -v);
    });
}
int Daruma32Simulada::Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("Daruma_FI_EfetuaFormaPagamento %1|%2").arg(forma, valor), [&] {
        Valor v;
        if (!valorD32(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->efetuaPagamento(forma, v);
    });
}
int Daruma32Simulada::Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) {
    return comando("Daruma_FI_TerminaFechamentoCupom " + QString(mensagem).replace('\n', "<LF>"),
                   [&] { return ecf_->terminaFechamento(mensagem); });
}
int Daruma32Simulada::Daruma_FI_StatusCupomFiscal(QByteArray& status) {
    return leitura("Daruma_FI_StatusCupomFiscal", status, [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        return QString::number(d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? 1 : 0);
    });
}

// --- Day and readings ---------------------------------------------------------------------------

int Daruma32Simulada::Daruma_FI_ReducaoZ(const QString& data, const QString& hora) {
    return comando(QStringLiteral("Daruma_FI_ReducaoZ %1|%2").arg(data, hora), [&] { return ecf_->reducaoZ(); });
}
int Daruma32Simulada::Daruma_FI_LeituraX() {
    return comando("Daruma_FI_LeituraX", [&] { return ecf_->leituraX(); });
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalData %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = dataD32(inicial);
        f.dataFinal = dataD32(final_);
        return ecf_->leituraMemoriaFiscal(f, true);
    });
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalReducao %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        return ecf_->leituraMemoriaFiscal(f, true);
    });
}
int Daruma32Simulada::Daruma_FI_NumeroSerie(QByteArray& serie) {
    return leitura("Daruma_FI_NumeroSerie", serie, [&] {
        return ReturnSoDigitos(ecf_->dados().NumeroSerie).right(15).rightJustified(15, '0');
    });
}
int Daruma32Simulada::Daruma_FI_DataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return leituras("Daruma_FI_DataHoraImpressora", [&](const auto& escreva) {
        escreva(data, ecf_->agora().toString("ddMMyy"));
        escreva(hora, ecf_->agora().toString("hhmmss"));
    });
}
int Daruma32Simulada::Daruma_FI_DataHoraReducao(QByteArray& data, QByteArray& hora) {
    return leituras("Daruma_FI_DataHoraReducao", [&](const auto& escreva) {
        const QDate d = ecf_->dados().DataUltimaReducao;
        escreva(data, d.isValid() ? d.toString("ddMMyy") : QStringLiteral("000000"));
        escreva(hora, ecf_->dados().HoraUltimaReducao.isEmpty() ? QStringLiteral("000000") : ecf_->dados().HoraUltimaReducao);
    });
}
int Daruma32Simulada::Daruma_FI_GrandeTotal(QByteArray& total) {
    return leitura("Daruma_FI_GrandeTotal", total, [&] { return centavosD32(ecf_->dados().GrandeTotal, 18); });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int Daruma32Simulada::Daruma_FI_Sangria(const QString& valor) {
    return comando("Daruma_FI_Sangria " + valor, [&] {
        Valor v;
        return valorD32(valor, v) ? ecf_->sangria(v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int Daruma32Simulada::Daruma_FI_Suprimento(const QString& valor, const QString& forma) {
    return comando(QStringLiteral("Daruma_FI_Suprimento %1|%2").arg(valor, forma), [&] {
        Valor v;
        return valorD32(valor, v) ? ecf_->suprimento(v, forma) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int Daruma32Simulada::Daruma_FI_AbreRelatorioGerencial() {
    return comando("Daruma_FI_AbreRelatorioGerencial", [&] { return ecf_->abreRelatorio(1); });
}
int Daruma32Simulada::Daruma_FI_EnviarTextoCNF(const QString& texto) {
    return comando("Daruma_FI_EnviarTextoCNF " + texto, [&] { return ecf_->imprimaRelatorio(linhasD32(texto)); });
}
int Daruma32Simulada::Daruma_FI_FechaRelatorioGerencial() {
    return comando("Daruma_FI_FechaRelatorioGerencial", [&] { return ecf_->fechaRelatorio(); });
}
int Daruma32Simulada::Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                                  const QString& coo) {
    return comando(QStringLiteral("Daruma_FI_AbreComprovanteNaoFiscalVinculado %1|%2|%3").arg(forma, valor, coo),
                   [&] { return ecf_->abreVinculado(forma, coo.trimmed().toInt()); });
}
int Daruma32Simulada::Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
    return comando("Daruma_FI_UsaComprovanteNaoFiscalVinculado " + texto,
                   [&] { return ecf_->imprimaVinculado(linhasD32(texto)); });
}
int Daruma32Simulada::Daruma_FI_FechaComprovanteNaoFiscalVinculado() {
    return comando("Daruma_FI_FechaComprovanteNaoFiscalVinculado", [&] { return ecf_->fechaVinculado(); });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaDaruma32 {
    BibliotecaDaruma32* instalada = nullptr;
    std::unique_ptr<Daruma32Simulada> simulada;
    QString pasta;
};

InstaladaDaruma32& daruma32() {
    static InstaladaDaruma32 b;
    return b;
}

}  // namespace

BibliotecaDaruma32* bibliotecaDaruma32() {
    InstaladaDaruma32& b = daruma32();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<Daruma32Simulada>(pasta);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleBibliotecaDaruma32(BibliotecaDaruma32* biblioteca) {
    InstaladaDaruma32& b = daruma32();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
