#include "printers/simulador/biblioteca_fi_simulada.h"

#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"

#include <cstring>

BibliotecaFISimulada::BibliotecaFISimulada(const QString& pasta, const char* biblioteca, QString jornal, QString operacao)
    : LigacaoECFSimulado(pasta), biblioteca_(biblioteca), jornal_(std::move(jornal)), operacao_(std::move(operacao)) {}

int BibliotecaFISimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return 0;
    const FalhaComandoECF f = receba(jornal_ + descricao, biblioteca_);
    semResposta_ = f == FalhaComandoECF::SemResposta;
    switch (f) {
    case FalhaComandoECF::SemResposta: return 0;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return -1;
    case FalhaComandoECF::Nenhuma: break;
    }
    ultimo_ = acao();
    return ultimo_.executado() ? 1 : -1;
}

int BibliotecaFISimulada::leituras(const QString& descricao,
                                   const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha) {
    return comando(descricao, [&] {
        preencha([&](QByteArray& buffer, const QString& texto) {
            escrevaResposta(buffer, respostaLida(descricao, Codec::paraWin1252(texto)));
        });
        return ecf_->sucesso();
    });
}

int BibliotecaFISimulada::leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta) {
    return leituras(descricao, [&](const auto& escrevaNo) { escrevaNo(buffer, resposta()); });
}

QString BibliotecaFISimulada::centavosFI(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

bool BibliotecaFISimulada::valorFI(const QString& texto, Valor& v) {
    bool ok = false;
    v = TextoToValor4Dec(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty();
}

void BibliotecaFISimulada::escrevaFI(QByteArray& buffer, const QByteArray& bytes) {
    std::memcpy(buffer.data(), bytes.constData(), size_t(qMin(buffer.size(), bytes.size())));
}

// --- The operations both libraries have alike ---------------------------------------------------

int BibliotecaFISimulada::programaHorarioVerao() {
    return comando(operacao_ + "ProgramaHorarioVerao", [&] { return ecf_->programaHorarioVerao(); });
}
int BibliotecaFISimulada::programaArredondamento() {
    return comando(operacao_ + "ProgramaArredondamento", [&] { return ecf_->programaTruncamento(false); });
}
int BibliotecaFISimulada::programaTruncamento() {
    return comando(operacao_ + "ProgramaTruncamento", [&] { return ecf_->programaTruncamento(true); });
}
int BibliotecaFISimulada::programaAliquota(const QString& aliquota, int iss) {
    return comando(operacao_ + QStringLiteral("ProgramaAliquota %1|%2").arg(aliquota).arg(iss), [&] {
        bool ok = false;
        const int c = aliquota.trimmed().toInt(&ok);
        if (!ok || aliquota.trimmed().size() != 4) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->programaAliquota(Valor::deBruto(int64_t(c) * 100), iss == 1);
    });
}
int BibliotecaFISimulada::cancelaItemAnterior() {
    return comando(operacao_ + "CancelaItemAnterior", [&] { return ecf_->cancelaItemAnterior(); });
}
int BibliotecaFISimulada::cancelaItemGenerico(const QString& item) {
    return comando(operacao_ + "CancelaItemGenerico " + item, [&] {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        return ok ? ecf_->cancelaItem(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int BibliotecaFISimulada::cancelaCupom() {
    return comando(operacao_ + "CancelaCupom", [&] { return ecf_->cancelaCupom(); });
}
int BibliotecaFISimulada::subTotal(QByteArray& subtotal) {
    return leitura(operacao_ + "SubTotal", subtotal, [&] { return centavosFI(ecf_->subtotal() + ecf_->dados().Ajuste, 14); });
}
int BibliotecaFISimulada::numeroCupom(QByteArray& coo) {
    return leitura(operacao_ + "NumeroCupom", coo, [&] { return IntToStrZeros(6, ecf_->dados().COO); });
}
int BibliotecaFISimulada::iniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valorTexto) {
    return comando(operacao_ + QStringLiteral("IniciaFechamentoCupom %1|%2|%3").arg(tipo, modo, valorTexto), [&] {
        Valor v;
        if (modo != "$" || !valorFI(valorTexto, v) || (tipo != "A" && tipo != "D")) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->iniciaFechamento(tipo == "A" ? v : -v);
    });
}
int BibliotecaFISimulada::reducaoZ(const QString& data, const QString& hora) {
    return comando(operacao_ + QStringLiteral("ReducaoZ %1|%2").arg(data, hora), [&] { return ecf_->reducaoZ(); });
}
int BibliotecaFISimulada::leituraX() {
    return comando(operacao_ + "LeituraX", [&] { return ecf_->leituraX(); });
}
int BibliotecaFISimulada::leituraMemoriaFiscalReducao(const QString& argumentos, const QString& inicial, const QString& final_,
                                                      bool completa) {
    return comando(operacao_ + "LeituraMemoriaFiscalReducao " + argumentos, [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        return ecf_->leituraMemoriaFiscal(f, completa);
    });
}
int BibliotecaFISimulada::dataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return leituras(operacao_ + "DataHoraImpressora", [&](const auto& escrevaNo) {
        escrevaNo(data, ecf_->agora().toString("ddMMyy"));
        escrevaNo(hora, ecf_->agora().toString("hhmmss"));
    });
}
int BibliotecaFISimulada::grandeTotal(QByteArray& total) {
    return leitura(operacao_ + "GrandeTotal", total, [&] { return centavosFI(ecf_->dados().GrandeTotal, 18); });
}
int BibliotecaFISimulada::sangria(const QString& valorTexto) {
    return comando(operacao_ + "Sangria " + valorTexto, [&] {
        Valor v;
        return valorFI(valorTexto, v) ? ecf_->sangria(v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int BibliotecaFISimulada::suprimento(const QString& valorTexto, const QString& forma) {
    return comando(operacao_ + QStringLiteral("Suprimento %1|%2").arg(valorTexto, forma), [&] {
        Valor v;
        return valorFI(valorTexto, v) ? ecf_->suprimento(v, forma) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int BibliotecaFISimulada::fechaRelatorioGerencial() {
    return comando(operacao_ + "FechaRelatorioGerencial", [&] { return ecf_->fechaRelatorio(); });
}
int BibliotecaFISimulada::abreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valorTexto, const QString& coo) {
    return comando(operacao_ + QStringLiteral("AbreComprovanteNaoFiscalVinculado %1|%2|%3").arg(forma, valorTexto, coo),
                   [&] { return ecf_->abreVinculado(forma, coo.trimmed().toInt()); });
}
int BibliotecaFISimulada::fechaComprovanteNaoFiscalVinculado() {
    return comando(operacao_ + "FechaComprovanteNaoFiscalVinculado", [&] { return ecf_->fechaVinculado(); });
}
int BibliotecaFISimulada::acionaGaveta() {
    return comando(operacao_ + "AcionaGaveta", [&] { return ecf_->acionaGaveta(); });
}
