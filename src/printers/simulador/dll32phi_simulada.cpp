#include "printers/simulador/dll32phi_simulada.h"

#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

#include <QThread>

#include <memory>
#include <stdexcept>

namespace dll32phisimulada {

// Digits with two (or three) implied decimals as a value; false when they are no digits.
bool digitosSch(const QString& t, int casas, Valor& v) {
    const QString s = t.trimmed();
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    int64_t n = s.toLongLong();
    for (int i = casas; i < 4; ++i) n *= 10;
    v = Valor::deBruto(n);
    return true;
}

int erroSch(RecusaECF r) {
    switch (r) {
    case RecusaECF::Nenhuma: return 0;
    case RecusaECF::NumeroParametros:
    case RecusaECF::TipoParametro: return 136;
    case RecusaECF::DocumentoAberto: return 90;
    case RecusaECF::AliquotaNaoProgramada: return 112;
    case RecusaECF::FormaNaoProgramada: return 139;
    case RecusaECF::CancelamentoNaoPermitido: return 95;
    case RecusaECF::MemoriaLotada: return 78;
    case RecusaECF::FimPapel: return 127;
    default: return 126;
    }
}

QString erroTextoSch(int codigo) { return QStringLiteral("Erro: %1").arg(codigo, 3, 10, QChar('0')); }

}  // namespace dll32phisimulada

using namespace dll32phisimulada;

SchalterSimulada::SchalterSimulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

int SchalterSimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return 4;
    const FalhaComandoECF f = receba(descricao, "dll32phi");
    switch (f) {
    case FalhaComandoECF::SemResposta: return 4;
    case FalhaComandoECF::NAK: return 1;
    case FalhaComandoECF::Erro: return 126;
    case FalhaComandoECF::Nenhuma: break;
    }
    return erroSch(acao().recusa);
}

QString SchalterSimulada::status(const QString& descricao, const std::function<QString()>& resposta) {
    QString texto;
    const int r = comando(descricao, [&] {
        texto = resposta();
        return ecf_->sucesso();
    });
    if (r != 0) return erroTextoSch(r);
    return textoLido(descricao, texto);
}

int SchalterSimulada::ChangePort(int porta) {
    return comando(QStringLiteral("ChangePort %1").arg(porta), [&] { return ecf_->sucesso(); });
}

QString SchalterSimulada::ecfStatusCupom(int& tipo) {
    return status(QStringLiteral("ecfStatusCupom %1").arg(tipo), [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        const QDateTime agora = ecf_->agora();
        return QStringLiteral("00000") + IntToStrZeros(6, e.COO) + agora.toString("hhmmss") + agora.toString("dd/MM/yy") +
               ValorToTexto(ecf_->subtotal() + e.Ajuste).rightJustified(21) + ValorToTexto(e.GrandeTotal).rightJustified(21);
    });
}
QString SchalterSimulada::ecfStatusImp() {
    return status("ecfStatusImp", [&] {
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Cupom: return QStringLiteral("00065");
        case DocumentoECF::Pagamento: return QStringLiteral("00123");
        default: return QStringLiteral("00000");
        }
    });
}
QString SchalterSimulada::ecfStatusEquipo() {
    return status("ecfStatusEquipo", [&] { return QString(29, '0') + ecf_->dados().NumeroSerie.right(9); });
}
QString SchalterSimulada::ecfStatusAliquotas(int posicao) {
    return status(QStringLiteral("ecfStatusAliquotas %1").arg(posicao), [&] {
        const auto& a = ecf_->dados().Aliquotas;
        if (posicao == 0) return QStringLiteral("0T00,00");
        // A free position (or one holding no rate) answers blanks.
        if (posicao < 1 || posicao > a.size() || a[posicao - 1].taxa.bruto() == 0) return QStringLiteral("0T     ");
        return QStringLiteral("0") + (a[posicao - 1].iss ? "S" : "T") + ValorToTexto(a[posicao - 1].taxa).rightJustified(5, QChar(0x30));
    });
}
QString SchalterSimulada::ecfStatusPayTypes(int numero) {
    return status(QStringLiteral("ecfStatusPayTypes %1").arg(numero), [&] {
        const auto& f = ecf_->dados().FormasPagamento;
        return IntToStrZeros(2, numero) + ' ' + (numero < f.size() ? f[numero].nome : QString()).leftJustified(16, ' ', true);
    });
}

int SchalterSimulada::ecfImpCab(int modo) {
    return comando(QStringLiteral("ecfImpCab %1").arg(modo), [&] {
        ajuste_ = {};
        mensagem_.clear();
        return ecf_->abreCupom({}, {}, {});
    });
}
int SchalterSimulada::ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade,
                                     const QString& preco, int aliquota, const QString& unidade, const QString& casas) {
    return comando(QStringLiteral("ecfVendaItem3d %1|%2|%3|%4|%5|%6|%7").arg(codigo, descricao, quantidade, preco).arg(aliquota).arg(unidade, casas),
                   [&] {
                       ItemECFSimulado i;
                       i.codigo = codigo.trimmed();
                       i.descricao = descricao.trimmed();
                       i.unidade = unidade.trimmed();
                       bool ok = false;
                       i.quantidade = TextoToValor4Dec(quantidade, &ok);
                       if (!ok || quantidade.size() != 7 || preco.size() != 9 || (casas != "2" && casas != "3") ||
                           !digitosSch(preco, casas.toInt(), i.preco))
                           return ecf_->recuse(RecusaECF::TipoParametro);
                       const auto& a = ecf_->dados().Aliquotas;
                       if (aliquota == 16) i.aliquota = QStringLiteral("FF");
                       else if (aliquota == 17) i.aliquota = QStringLiteral("II");
                       else if (aliquota == 18) i.aliquota = QStringLiteral("NN");
                       else if (aliquota >= 1 && aliquota <= a.size()) i.aliquota = IntToStrZeros(2, aliquota);
                       else return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
                       return ecf_->vendaItem(i, false);
                   });
}
int SchalterSimulada::ecfDescItem(int tipo, const QString& texto, const QString& valor) {
    return comando(QStringLiteral("ecfDescItem %1|%2|%3").arg(tipo).arg(texto, valor), [&] {
        Valor v;
        if (valor.size() != 9 || !digitosSch(valor, 2, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->descontoItem(int(ecf_->dados().Itens.size()), v);
    });
}
int SchalterSimulada::ecfCancItem(const QString& texto) {
    return comando("ecfCancItem " + texto, [&] { return ecf_->cancelaItemAnterior(); });
}
int SchalterSimulada::ecfCancItemDef(const QString& item, const QString& texto) {
    return comando(QStringLiteral("ecfCancItemDef %1|%2").arg(item, texto), [&] { return ecf_->cancelaItem(item.toInt()); });
}
int SchalterSimulada::ecfCancVenda(const QString& operador) {
    return comando("ecfCancVenda " + operador, [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        return d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? ecf_->cancelaCupom() : ecf_->recuse(RecusaECF::NaoExecutado);
    });
}
int SchalterSimulada::ecfCancDoc(const QString& operador) {
    return comando("ecfCancDoc " + operador, [&] { return ecf_->cancelaCupom(); });
}
int SchalterSimulada::ecfCancAcresDescSubTotal(int acrescimo, int tipo, const QString& texto, const QString& valor) {
    return comando(QStringLiteral("ecfCancAcresDescSubTotal %1|%2|%3|%4").arg(acrescimo).arg(tipo).arg(texto, valor), [&] {
        Valor v;
        if (valor.size() != 10 || !digitosSch(valor, 2, v) || ecf_->dados().Documento != DocumentoECF::Cupom)
            return ecf_->recuse(RecusaECF::TipoParametro);
        ajuste_ = acrescimo == 1 ? v : -v;
        return ecf_->sucesso();
    });
}
int SchalterSimulada::ecfPagamento(int tipo, const QString& forma, const QString& valor, int modo) {
    return comando(QStringLiteral("ecfPagamento %1|%2|%3|%4").arg(tipo).arg(forma, valor).arg(modo), [&] {
        Valor v;
        const auto& formas = ecf_->dados().FormasPagamento;
        const int n = forma.toInt();
        if (valor.size() != 10 || !digitosSch(valor, 2, v) || n < 0 || n >= formas.size()) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        if (ecf_->dados().Documento == DocumentoECF::Cupom) {
            const StatusECF s = ecf_->iniciaFechamento(ajuste_);
            if (!s.executado()) return s;
        }
        return ecf_->efetuaPagamento(formas[n].nome, v);
    });
}
int SchalterSimulada::ecfImpLinha(const QString& linha) {
    return comando("ecfImpLinha " + linha, [&] {
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Relatorio: return ecf_->imprimaRelatorio(linha);
        case DocumentoECF::Vinculado: return ecf_->imprimaVinculado(linha);
        case DocumentoECF::Pagamento:
            mensagem_ += (mensagem_.isEmpty() ? QString() : QStringLiteral("\n")) + linha.trimmed();
            return ecf_->sucesso();
        default: return ecf_->recuse(RecusaECF::NaoExecutado);
        }
    });
}
int SchalterSimulada::ecfFimTrans(const QString& operador) {
    return comando("ecfFimTrans " + operador, [&] {
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Pagamento: {
            const StatusECF s = ecf_->terminaFechamento(mensagem_);
            if (s.executado()) mensagem_.clear();
            return s;
        }
        case DocumentoECF::Relatorio: return ecf_->fechaRelatorio();
        case DocumentoECF::Vinculado: return ecf_->fechaVinculado();
        default: return ecf_->recuse(RecusaECF::NaoExecutado);
        }
    });
}
int SchalterSimulada::ecfReducaoZ(const QString& operador) {
    return comando("ecfReducaoZ " + operador, [&] { return ecf_->reducaoZ(); });
}
int SchalterSimulada::ecfLeituraX(const QString& operador) {
    return comando("ecfLeituraX " + operador, [&] { return ecf_->leituraX(); });
}
int SchalterSimulada::ecfLXGerencial(const QString& operador) {
    return comando("ecfLXGerencial " + operador, [&] { return ecf_->abreRelatorio(1); });
}
int SchalterSimulada::ecfLeitMemFisc(int tipo, const QString& dataInicial, const QString& dataFinal, int reducaoInicial,
                                     int reducaoFinal, const QString& texto) {
    return comando(QStringLiteral("ecfLeitMemFisc %1|%2|%3|%4|%5|%6").arg(tipo).arg(dataInicial, dataFinal).arg(reducaoInicial).arg(reducaoFinal).arg(texto),
                   [&] {
                       FaixaMemoriaFiscal f;
                       if (dataInicial.isEmpty()) {
                           f.porData = false;
                           f.inicial = reducaoInicial;
                           f.final_ = reducaoFinal;
                       } else {
                           f.dataInicial = QDate::fromString(dataInicial, "ddMMyy").addYears(100);
                           f.dataFinal = QDate::fromString(dataFinal, "ddMMyy").addYears(100);
                       }
                       return ecf_->leituraMemoriaFiscal(f, true);
                   });
}
int SchalterSimulada::ecfInicCNFVinculado(const QString& coo, const QString& forma, const QString& valor) {
    return comando(QStringLiteral("ecfInicCNFVinculado %1|%2|%3").arg(coo, forma, valor), [&] {
        const auto& formas = ecf_->dados().FormasPagamento;
        const int n = forma.toInt();
        if (n < 0 || n >= formas.size()) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        return ecf_->abreVinculado(formas[n].nome, coo.toInt());
    });
}
int SchalterSimulada::ecfAbreGaveta() {
    return comando("ecfAbreGaveta", [&] { return ecf_->acionaGaveta(); });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaSchalter {
    BibliotecaSchalter* instalada = nullptr;
    std::unique_ptr<SchalterSimulada> simulada;
    QString pasta;
};

InstaladaSchalter& schalter() {
    static InstaladaSchalter b;
    return b;
}

}  // namespace

BibliotecaSchalter* bibliotecaSchalter() {
    InstaladaSchalter& b = schalter();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<SchalterSimulada>(pasta);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleBibliotecaSchalter(BibliotecaSchalter* biblioteca) {
    InstaladaSchalter& b = schalter();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
