#include "printers/simulador/ecfapi_simulada.h"

#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

#include <QThread>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace ecfapisimulada {

bool valorE4(const QString& texto, Valor& v) {
    bool ok = false;
    v = TextoToValor4Dec(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty();
}

QString centavosE4(Valor v, int largura) { return IntToStrZeros(largura, v.bruto() / 100); }

// The printer's error numbers as the library reports them.
int erroE4(RecusaECF r) {
    switch (r) {
    case RecusaECF::Nenhuma: return 0;
    case RecusaECF::NumeroParametros:
    case RecusaECF::TipoParametro: return 0x000C;
    case RecusaECF::DocumentoAberto: return 0x0B2E;
    case RecusaECF::AliquotaNaoProgramada:
    case RecusaECF::FormaNaoProgramada:
    case RecusaECF::TotalizadorNaoProgramado: return 0x0016;
    case RecusaECF::AliquotasLotadas: return 0x0B31;
    case RecusaECF::MemoriaLotada: return 0x0013;
    case RecusaECF::FimPapel: return 0x0023;
    default: return 0x0001;
    }
}

QDate dataE4(const QString& t) {
    const QString d = ReturnSoDigitos(t);
    if (d.size() == 6) return QDate::fromString(d.left(4) + "20" + d.mid(4), "ddMMyyyy");
    return QDate::fromString(d, "ddMMyyyy");
}

}  // namespace ecfapisimulada

using namespace ecfapisimulada;

ECFAPISimulada::ECFAPISimulada(const QString& pasta, const QString& prefixo) : LigacaoECFSimulado(pasta), prefixo_(prefixo) {}

int ECFAPISimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return 0x0B2C;
    const FalhaComandoECF f = receba(prefixo_ + descricao, "ECFAPI");
    switch (f) {
    case FalhaComandoECF::SemResposta: return 0x0B2C;
    case FalhaComandoECF::NAK: return 0x3201;
    case FalhaComandoECF::Erro: return 0x0001;
    case FalhaComandoECF::Nenhuma: break;
    }
    return erroE4(acao().recusa);
}

int ECFAPISimulada::leitura(const QString& descricao,
                            const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha) {
    return comando(descricao, [&] {
        preencha([&](QByteArray& buffer, const QString& texto) {
            const std::optional<QByteArray> b = respostaLida(descricao, Codec::paraWin1252(texto));
            if (b && b->isEmpty() && !buffer.isEmpty()) buffer[0] = '\0';
            else if (b) std::memcpy(buffer.data(), b->constData(), size_t(qMin(buffer.size() - 1, b->size())));
        });
        return ecf_->sucesso();
    });
}

QString ECFAPISimulada::aliquotaDoRegistro(int registro) const {
    if (registro == 11) return QStringLiteral("FF");
    if (registro == 12) return QStringLiteral("II");
    if (registro == 13) return QStringLiteral("NN");
    const auto& a = ecf_->dados().Aliquotas;
    int icms = 20, iss = 36;
    for (int i = 0; i < a.size(); ++i)
        if ((a[i].iss ? iss++ : icms++) == registro) return IntToStrZeros(2, i + 1);
    return {};
}

std::optional<QString> ECFAPISimulada::legenda(int registro) const {
    const EstadoECFSimulado& e = ecf_->dados();
    if ((registro >= 20 && registro <= 29) || (registro >= 36 && registro <= 39)) {
        const QString codigo = aliquotaDoRegistro(registro);
        return codigo.isEmpty() ? QString() : ValorToTexto(e.Aliquotas[codigo.toInt() - 1].taxa);
    }
    if (registro == 40) return QStringLiteral("SANGRIA");
    if (registro == 41) return QStringLiteral("SUPRIMENTO");
    if (registro >= 42 && registro <= 58) return e.NaoFiscais.value(registro - 42).nome;
    if (registro >= 60 && registro <= 78) return e.FormasPagamento.value(registro - 60).nome;
    return std::nullopt;
}

int ECFAPISimulada::E4Open(int porta, int modo) {
    return comando(QStringLiteral("E4Open %1|%2").arg(porta).arg(modo), [&] { return ecf_->sucesso(); });
}
int ECFAPISimulada::E4RdData(QByteArray& data, QByteArray& hora, uint8_t& verao, QByteArray& dataReducao, uint8_t& outro) {
    verao = outro = 0;
    return leitura("E4RdData", [&](const auto& escreva) {
        const QDateTime agora = ecf_->agora();
        escreva(data, agora.toString("ddMMyy"));
        escreva(hora, agora.toString("hhmmss"));
        const QDate z = ecf_->dados().DataUltimaReducao;
        escreva(dataReducao, z.isValid() ? z.toString("ddMMyy") : QStringLiteral("000000"));
        verao = ecf_->dados().HorarioVerao ? 1 : 0;
    });
}
int ECFAPISimulada::E4Verao(int verao) {
    return comando(QStringLiteral("E4Verao %1").arg(verao), [&] {
        return (verao != 0) == ecf_->dados().HorarioVerao ? ecf_->recuse(RecusaECF::NaoExecutado) : ecf_->programaHorarioVerao();
    });
}
int ECFAPISimulada::E4Reset(int tipo) {
    return comando(QStringLiteral("E4Reset %1").arg(tipo), [&] { return ecf_->reseta(); });
}
int ECFAPISimulada::E4StaECF(uint8_t& cupom, uint8_t& bloqueio) {
    return comando("E4StaECF", [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        const int aberto = d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? 1 : 0;
        // The flags go out as the answer went: one the library left unanswered stays as it was.
        const std::optional<QByteArray> escrito = respostaLida("E4StaECF", QByteArray::number(aberto));
        if (escrito && (*escrito == "0" || *escrito == "1")) {
            cupom = uint8_t(escrito->toInt());
            bloqueio = ecf_->dados().DataMovimento.isValid() ? 1 : 0;
        }
        return ecf_->sucesso();
    });
}
int ECFAPISimulada::E4VerRP(int registro, QByteArray& legendaBuffer, QByteArray&) {
    if (!legenda(registro)) return comando(QStringLiteral("E4VerRP %1").arg(registro), [&] { return ecf_->recuse(RecusaECF::TipoParametro); });
    return leitura(QStringLiteral("E4VerRP %1").arg(registro), [&](const auto& escreva) { escreva(legendaBuffer, *legenda(registro)); });
}
int ECFAPISimulada::E4RPCria(int categoria, const QString& nome, const QByteArray& sinal, uint8_t& numero) {
    numero = 0;
    return comando(QStringLiteral("E4RPCria %1|%2|%3").arg(categoria).arg(nome, QString::fromLatin1(sinal.left(1))), [&] {
        if (ecf_->dados().DataMovimento.isValid()) return ecf_->recuse(RecusaECF::NaoExecutado);
        Valor v;
        switch (categoria) {
        case 1: return ecf_->programaDepartamento(int(ecf_->dados().Departamentos.size()) + 1, nome);
        case 2: return valorE4(nome, v) ? ecf_->programaAliquota(v, false) : ecf_->recuse(RecusaECF::TipoParametro);
        case 5: return ecf_->programaFormaPagamento(nome);
        default: return ecf_->recuse(RecusaECF::TipoParametro);
        }
    });
}
int ECFAPISimulada::E4ValAtu(int registro, QByteArray& valor) {
    if (registro != 1 && registro != 3) return comando(QStringLiteral("E4ValAtu %1").arg(registro), [&] { return ecf_->recuse(RecusaECF::TipoParametro); });
    return leitura(QStringLiteral("E4ValAtu %1").arg(registro), [&](const auto& escreva) {
        escreva(valor, registro == 1 ? centavosE4(ecf_->dados().GrandeTotal, LarguraECFAPI::GrandeTotal)
                                     : IntToStrZeros(LarguraECFAPI::Cupom, ecf_->dados().COO));
    });
}
int ECFAPISimulada::E4InfCup(int info, QByteArray& valor) {
    return leitura(QStringLiteral("E4InfCup %1").arg(info), [&](const auto& escreva) {
        escreva(valor, centavosE4(ecf_->subtotal() + ecf_->dados().Ajuste, LarguraECFAPI::SubTotal));
    });
}
int ECFAPISimulada::E4InfECF(QList<QByteArray>& buffers, uint8_t& outro) {
    outro = 0;
    return leitura("E4InfECF", [&](const auto& escreva) {
        if (!buffers.isEmpty()) escreva(buffers[0], ecf_->dados().NumeroSerie);
    });
}
int ECFAPISimulada::E4IniCP(int tipo, const QString& consumidor) {
    return comando(QStringLiteral("E4IniCP %1|%2").arg(tipo).arg(consumidor), [&] {
        ajuste_ = {};
        mensagem_.clear();
        return ecf_->abreCupom(consumidor, {}, {});
    });
}
int ECFAPISimulada::E4IteCF(int aliquota, const QString& codigo, const QString& descricao, const QString& quantidade,
                            const QString& preco) {
    return comando(QStringLiteral("E4IteCF %1|%2|%3|%4|%5").arg(aliquota).arg(codigo, descricao, quantidade, preco), [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        i.aliquota = aliquotaDoRegistro(aliquota);
        if (!valorE4(quantidade, i.quantidade) || !valorE4(preco, i.preco)) return ecf_->recuse(RecusaECF::TipoParametro);
        if (i.aliquota.isEmpty()) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
        return ecf_->vendaItem(i, false);
    });
}
int ECFAPISimulada::E4DesIt(int tipo, int aliquota, int opcao, const QString& valor, const QString& texto) {
    return comando(QStringLiteral("E4DesIt %1|%2|%3|%4|%5").arg(tipo).arg(aliquota).arg(opcao).arg(valor, texto), [&] {
        Valor v;
        if (!valorE4(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->descontoItem(int(ecf_->dados().Itens.size()), v);
    });
}
int ECFAPISimulada::E4CanIt(int aliquota, int item, const QString& valor, const QString& texto) {
    return comando(QStringLiteral("E4CanIt %1|%2|%3|%4").arg(aliquota).arg(item).arg(valor, texto),
                   [&] { return item == 0 ? ecf_->cancelaItemAnterior() : ecf_->cancelaItem(item); });
}
int ECFAPISimulada::E4CanCup() {
    return comando("E4CanCup", [&] { return ecf_->cancelaCupom(); });
}
int ECFAPISimulada::E4AcrCup(int tipo, const QString& valor, const QString& texto) {
    return comando(QStringLiteral("E4AcrCup %1|%2|%3").arg(tipo).arg(valor, texto), [&] {
        Valor v;
        if (!valorE4(valor, v) || ecf_->dados().Documento != DocumentoECF::Cupom) return ecf_->recuse(RecusaECF::NaoExecutado);
        ajuste_ = v;
        return ecf_->sucesso();
    });
}
int ECFAPISimulada::E4DesCup(int tipo, const QString& valor, const QString& texto) {
    return comando(QStringLiteral("E4DesCup %1|%2|%3").arg(tipo).arg(valor, texto), [&] {
        Valor v;
        if (!valorE4(valor, v) || ecf_->dados().Documento != DocumentoECF::Cupom) return ecf_->recuse(RecusaECF::NaoExecutado);
        ajuste_ = -v;
        return ecf_->sucesso();
    });
}
int ECFAPISimulada::E4TotCup() {
    return comando("E4TotCup", [&] {
        if (documento_ == 19) return operacao_.isEmpty() ? ecf_->recuse(RecusaECF::NaoExecutado) : ecf_->sucesso();
        const StatusECF s = ecf_->iniciaFechamento(ajuste_);
        ajuste_ = {};
        return s;
    });
}
int ECFAPISimulada::E4RegPag(int registro, const QString& valor) {
    return comando(QStringLiteral("E4RegPag %1|%2").arg(registro).arg(valor), [&] {
        Valor v;
        const auto& formas = ecf_->dados().FormasPagamento;
        if (!valorE4(valor, v) || registro < 60 || registro - 60 >= formas.size()) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        if (documento_ == 19) {
            operacao_ += '|' + formas[registro - 60].nome;
            return ecf_->sucesso();
        }
        return ecf_->efetuaPagamento(formas[registro - 60].nome, v);
    });
}
int ECFAPISimulada::E4Troco() {
    return comando("E4Troco", [&] { return ecf_->sucesso(); });
}
int ECFAPISimulada::E4OpeCNF(int registro, const QString& sinal, const QString& legendaTexto, const QString& valor) {
    return comando(QStringLiteral("E4OpeCNF %1|%2|%3|%4").arg(registro).arg(sinal, legendaTexto, valor), [&] {
        Valor v;
        if (documento_ != 19 || !valorE4(valor, v) || legenda(registro).value_or(QString()).isEmpty() || registro < 40 || registro > 58)
            return ecf_->recuse(RecusaECF::TotalizadorNaoProgramado);
        operacao_ = QStringLiteral("%1|%2").arg(registro).arg(ValorToTexto(v));
        return ecf_->sucesso();
    });
}
int ECFAPISimulada::E4IniCup(int tipo) {
    return comando(QStringLiteral("E4IniCup %1").arg(tipo), [&] {
        StatusECF s = ecf_->sucesso();
        switch (tipo) {
        case 0: s = ecf_->aberturaDoDia(Valor(), QString()); break;
        // The reading is printed; the lines that follow go into the report it frames.
        case 4:
            s = ecf_->leituraX();
            if (s.executado()) s = ecf_->abreRelatorio(1);
            break;
        case 5: s = ecf_->reducaoZ(); break;
        case 18: {
            const auto& p = ecf_->dados().PagamentosUltimoCupom;
            s = p.isEmpty() ? ecf_->recuse(RecusaECF::NaoExecutado) : ecf_->abreVinculado(p.last().forma, 0);
            break;
        }
        case 19:
            if (ecf_->dados().Documento != DocumentoECF::Livre) s = ecf_->recuse(RecusaECF::DocumentoAberto);
            operacao_.clear();
            break;
        default: s = ecf_->recuse(RecusaECF::TipoParametro); break;
        }
        if (s.executado()) documento_ = tipo;
        return s;
    });
}
int ECFAPISimulada::E4Print(const QString& texto) {
    return comando("E4Print " + QString(texto).replace('\r', "<CR>").replace('\n', "<LF>"), [&] {
        const QString linha = QString(texto).remove('\r').remove('\n');
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Relatorio: return ecf_->imprimaRelatorio(linha);
        case DocumentoECF::Vinculado: return ecf_->imprimaVinculado(linha);
        case DocumentoECF::Pagamento:
            mensagem_ += (mensagem_.isEmpty() ? QString() : QStringLiteral("\n")) + linha;
            return ecf_->sucesso();
        case DocumentoECF::Cupom: return ecf_->sucesso();
        default: return ecf_->recuse(RecusaECF::NaoExecutado);
        }
    });
}
int ECFAPISimulada::E4FimCup() {
    return comando("E4FimCup", [&] {
        StatusECF s = ecf_->sucesso();
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Pagamento: {
            // A coupon ended without its payments (the v7.00 printers take none) is paid in cash.
            Valor pago;
            for (const PagamentoECFSimulado& p : ecf_->dados().Pagamentos) pago += p.valor;
            const Valor falta = ecf_->subtotal() + ecf_->dados().Ajuste - pago;
            if (falta.bruto() > 0) s = ecf_->efetuaPagamento(ecf_->dados().FormasPagamento.value(0).nome, falta);
            if (s.executado()) s = ecf_->terminaFechamento(mensagem_);
            break;
        }
        case DocumentoECF::Relatorio: s = ecf_->fechaRelatorio(); break;
        case DocumentoECF::Vinculado: s = ecf_->fechaVinculado(); break;
        case DocumentoECF::Cupom: s = ecf_->recuse(RecusaECF::NaoExecutado); break;
        case DocumentoECF::Livre:
            if (documento_ == 19) {
                const QStringList o = operacao_.split('|');
                if (o.size() < 2) return ecf_->recuse(RecusaECF::NaoExecutado);
                const int registro = o[0].toInt();
                const Valor v = TextoToValor(o[1]);
                s = registro == 40 ? ecf_->sangria(v)
                    : registro == 41 ? ecf_->suprimento(v, o.value(2, QStringLiteral("Dinheiro")))
                                     : ecf_->recebimentoNaoFiscal(registro - 41, v, o.value(2, QStringLiteral("Dinheiro")));
                operacao_.clear();
            }
            break;
        }
        if (s.executado()) {
            documento_ = -1;
            mensagem_.clear();
        }
        return s;
    });
}
int ECFAPISimulada::E4LMF(int tipo, int opcao, const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("E4LMF %1|%2|%3|%4").arg(tipo).arg(opcao).arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        if (tipo == 1) {
            f.porData = false;
            f.inicial = inicial.toInt();
            f.final_ = final_.toInt();
        } else {
            f.dataInicial = dataE4(inicial);
            f.dataFinal = dataE4(final_);
        }
        return ecf_->leituraMemoriaFiscal(f, true);
    });
}
int ECFAPISimulada::E4OpenGv() {
    return comando("E4OpenGv", [&] { return ecf_->acionaGaveta(); });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaECFAPI {
    BibliotecaECFAPI* instalada = nullptr;
    std::unique_ptr<ECFAPISimulada> simulada;
    QString pasta;
};

InstaladaECFAPI& ecfapi() {
    static InstaladaECFAPI b;
    return b;
}

InstaladaECFAPI& ecfitaapi() {
    static InstaladaECFAPI b;
    return b;
}

BibliotecaECFAPI* emUsoE4(InstaladaECFAPI& b, const QString& prefixo) {
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<ECFAPISimulada>(pasta, prefixo);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleE4(InstaladaECFAPI& b, BibliotecaECFAPI* biblioteca) {
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}

}  // namespace

BibliotecaECFAPI* bibliotecaECFAPI() { return emUsoE4(ecfapi(), QString()); }
void instaleBibliotecaECFAPI(BibliotecaECFAPI* biblioteca) { instaleE4(ecfapi(), biblioteca); }
BibliotecaECFAPI* bibliotecaECFITAAPI() { return emUsoE4(ecfitaapi(), QStringLiteral("ECFITAAPI ")); }
void instaleBibliotecaECFITAAPI(BibliotecaECFAPI* biblioteca) { instaleE4(ecfitaapi(), biblioteca); }
