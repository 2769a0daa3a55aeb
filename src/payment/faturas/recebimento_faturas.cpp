#include "payment/faturas/recebimento_faturas.h"

#include "cash/lancamentos.h"
#include "registry/cheques/arquivo_cheques.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

namespace {

bool (*g_passoRecebimentoFatura)(const char*) = nullptr;

QString dadosFatura(const char* nome) { return ArquivoDados(QString::fromLatin1(nome)); }

struct NotaRecebimentoFatura {
    int32_t numero = 0, data = 0;
    RecebimentoFatura r;
    Valor receber, recebido;
    QList<FaturaListada> faturas;  // as charged on the receipt's day
    QStringList feitos;
};

bool graveNotaFatura(const NotaRecebimentoFatura& n) {
    QStringList l{QStringLiteral("NUMERO=") + QString::number(n.numero), QStringLiteral("DATA=") + QString::number(n.data),
                  QStringLiteral("CAIXA=") + QString::number(n.r.caixa),
                  QStringLiteral("FUNCIONARIO=") + QString::number(n.r.funcionario) + '|' + QString::number(n.r.funcionarioPemu),
                  QStringLiteral("CLIENTE=") + QString::number(n.r.cliente) + '|' + QString::number(n.r.clientePemu),
                  QStringLiteral("RECEBER=") + ValorToTexto(n.receber), QStringLiteral("RECEBIDO=") + ValorToTexto(n.recebido)};
    for (int32_t f : n.r.faturas) l << QStringLiteral("FATURA=") + QString::number(f);
    for (const LinhaRecebimentoFatura& ln : n.r.linhas)
        l << QStringLiteral("LINHA=") + QStringList{QString::number(ln.forma), QString::number(ln.formaPemu),
                                                    QString::number(ln.tipo), ValorToTexto(ln.valor), ln.liberacao}
                                            .join('|');
    // A cheque's data may hold any character the operator typed: kept in base 64.
    for (int i = 0; i < n.r.linhas.size(); ++i)
        if (!n.r.linhas[i].cheque.isEmpty())
            l << QStringLiteral("CHEQUE=") + QString::number(i) + '|' +
                     QString::fromLatin1(Codec::paraWin1252(n.r.linhas[i].cheque).toBase64());
    for (const QString& f : n.feitos) l << QStringLiteral("FEITO=") + f;
    return SubstituaArquivo(ArquivoNotaRecebimentoFatura(),
                            Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

bool leiaNotaFatura(NotaRecebimentoFatura& n) {
    QStringList linhas, dados;
    QList<int> cheques;
    if (!CarregueArquivoTexto(ArquivoNotaRecebimentoFatura(), linhas)) return false;
    for (const QString& linha : linhas) {
        const int i = linha.indexOf(u'=');
        const QString k = linha.left(i), v = linha.mid(i + 1);
        const QStringList p = v.split(u'|');
        if (k == u"NUMERO") n.numero = v.toInt();
        else if (k == u"DATA") n.data = v.toInt();
        else if (k == u"CAIXA") n.r.caixa = v.toInt();
        else if (k == u"FUNCIONARIO") n.r.funcionario = p.value(0).toInt(), n.r.funcionarioPemu = p.value(1).toInt();
        else if (k == u"CLIENTE") n.r.cliente = p.value(0).toInt(), n.r.clientePemu = p.value(1).toInt();
        else if (k == u"RECEBER") n.receber = TextoToValor(v);
        else if (k == u"RECEBIDO") n.recebido = TextoToValor(v);
        else if (k == u"FATURA") n.r.faturas << v.toInt();
        else if (k == u"LINHA")
            n.r.linhas << LinhaRecebimentoFatura{p.value(0).toInt(), p.value(1).toInt(), p.value(2).toInt(),
                                                 TextoToValor(p.value(3)), p.value(4), {}};
        else if (k == u"FEITO") n.feitos << v;
        else if (k == u"CHEQUE") cheques << p.value(0).toInt(), dados << v.mid(v.indexOf(u'|') + 1);
    }
    for (int i = 0; i < cheques.size(); ++i)
        if (cheques[i] >= 0 && cheques[i] < n.r.linhas.size())
            n.r.linhas[cheques[i]].cheque = Codec::deWin1252(QByteArray::fromBase64(dados[i].toLatin1()));
    return n.numero > 0;
}

bool leiaFatura(int32_t chave, RegFatura& f) {
    auto a = abraArquivoRegistros(dadosFatura("W6169069.DAT"), RegFatura::Tamanho, ModoAbertura::Leitura);
    return a && BusqueRegistroPorChave(*a, chave, f) >= 0;
}

template <class L, class F>
bool algumRegistro(const QString& arquivo, F&& teste) {
    bool achado = false;
    VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t) { return achado = teste(r); });
    return achado;
}

int32_t proximoNumeroRecibo() {
    int32_t ultimo = 0;
    VarraArquivo<LayoutReciboFatura>(dadosFatura("W6169069REC.DAT"), [&](const RegReciboFatura& r, int64_t) {
        ultimo = std::max(ultimo, r.chave());
        return false;
    });
    return ultimo + 1;
}

// The cheque of a payment line as the station's cheque file keeps it for the receipt.
RegChequePDV chequeRecibo(const NotaRecebimentoFatura& n, const LinhaRecebimentoFatura& ln) {
    OrigemCheque origem;
    origem.caixa = n.r.caixa;
    origem.chaveDocumento = ChaveDocumentoReciboFatura(n.numero);
    origem.formaPagamento = ln.forma;
    origem.dataDeposito = ln.liberacao;
    RegChequePDV c = MonteRegistroCheque(ln.cheque, origem);
    c.grave<"DATA_REGISTRO">(n.data);
    return c;
}

bool mesmoChequeRecibo(const RegChequePDV& a, const RegChequePDV& b) {
    return a.leia<"CHAVE_DOCUMENTO">() == b.leia<"CHAVE_DOCUMENTO">() &&
           a.leia<"FORMA_PAGAMENTO">() == b.leia<"FORMA_PAGAMENTO">() && a.leia<"CHAVE_CHEQUE">() == b.leia<"CHAVE_CHEQUE">() &&
           a.leia<"VALOR">() == b.leia<"VALOR">() && a.leia<"DATA_REGISTRO">() == b.leia<"DATA_REGISTRO">();
}

// Stores a cheque under the next free code.
int graveChequeRecibo(RegChequePDV& c) {
    const int32_t codigo = ProximoCodigoCheque();
    if (codigo < 1) return ResultadoGravacaoCheque::CodigoIndisponivel;
    c.grave<"CODIGO">(codigo);
    return GraveCheque(c);
}

// The note's steps not done yet, each written only when its records are not there already.
bool executeNotaFatura(NotaRecebimentoFatura& n) {
    bool parado = false;  // a test stopped the station inside a step
    const auto passo = [&](const char* nome, const std::function<uint8_t()>& acao, const QString& falha) {
        if (n.feitos.contains(QString::fromLatin1(nome))) return true;
        if (const uint8_t codigo = acao()) {
            MostreMensagem(QStringLiteral("Erro ") + QString::number(codigo) + falha);
            return false;
        }
        if (parado) return false;
        n.feitos << QString::fromLatin1(nome);
        graveNotaFatura(n);
        return !g_passoRecebimentoFatura || g_passoRecebimentoFatura(nome);
    };
    const QString numero = QString::number(n.numero);
    if (!passo("recibo", [&]() -> uint8_t {
            if (algumRegistro<LayoutReciboFatura>(dadosFatura("W6169069REC.DAT"), [&](const RegReciboFatura& r) { return r.chave() == n.numero; }))
                return 0;
            RegReciboFatura r;
            r.grave<"CODIGO">(n.numero);
            r.grave<"COD_CAIXA">(n.r.caixa);
            r.grave<"DATA">(n.data);
            r.grave<"FUNCIONARIO">(n.r.funcionario);
            r.grave<"FUNCIONARIO_CODPEMU">(n.r.funcionarioPemu);
            r.grave<"CLIENTE">(n.r.cliente);
            r.grave<"CLIENTE_CODPEMU">(n.r.clientePemu);
            r.grave<"VALOR_DEVIDO">(n.receber);
            r.grave<"VALOR_RECEBIDO">(n.recebido);
            return GraveRegistroOrdenado(dadosFatura("W6169069REC.DAT"), r, true) ? 1 : 0;
        }, QStringLiteral(" ao registrar recebimento de fatura!")))
        return false;
    if (!passo("caixa", [&]() -> uint8_t {
            if (algumRegistro<LayoutReciboCaixa>(dadosFatura("W6169069REC.CX"), [&](const RegReciboCaixa& r) {
                    return r.leia<"COD_CAIXA">() == n.r.caixa && r.leia<"RECIBO">() == n.numero;
                }))
                return 0;
            RegReciboCaixa c;
            c.grave<"COD_CAIXA">(n.r.caixa);
            c.grave<"RECIBO">(n.numero);
            return GraveRegistroOrdenado(dadosFatura("W6169069REC.CX"), c, true) ? 2 : 0;
        }, QStringLiteral(" ao registrar recebimento de fatura!")))
        return false;
    if (!passo("detalhes", [&]() -> uint8_t {
            for (const int32_t chave : n.r.faturas) {
                if (chave <= 0) continue;
                if (algumRegistro<LayoutFaturaRecibo>(dadosFatura("W6169069D.DAT"), [&](const RegFaturaRecibo& d) {
                        return d.chave() == n.numero && d.leia<"FATURA">() == chave;
                    }))
                    continue;
                RegFatura f;
                if (!leiaFatura(chave, f)) {
                    MostreMensagem(QStringLiteral("Erro ao ler informações da fatura recebida BD ") + QString::number(chave) + '!');
                    continue;
                }
                Valor multa, juros;
                CalculeEncargosFatura(f, n.data, multa, juros);
                f.grave<"PAGAMENTO">(n.data);
                RegFaturaRecibo d;
                d.grave<"RECIBO">(n.numero);
                d.grave<"FATURA">(chave);
                d.grave<"NUMERO">(f.leia<"NUMERO">());
                d.grave<"DADOS_FATURA">(QByteArray(f.dados() + 16, 32));
                d.grave<"VALOR">(f.leia<"VALOR">());
                d.grave<"MULTA">(multa);
                d.grave<"JUROS">(juros);
                d.grave<"TOTAL">(f.leia<"VALOR">() + multa + juros);
                d.grave<"DADOS_FATURA2">(QByteArray(f.dados() + 56, 20));
                if (const uint8_t c = GraveRegistroOrdenado(dadosFatura("W6169069D.DAT"), d, true)) return c;
            }
            return 0;
        }, QStringLiteral(" ao registrar DETALHES da fatura recebida BD ") + numero + '!'))
        return false;
    if (!passo("pagamentos", [&]() -> uint8_t {
            int feitos = 0;
            VarraArquivo<LayoutPagamentoRecibo>(dadosFatura("W6169069P.DAT"), [&](const RegPagamentoRecibo& p, int64_t) {
                feitos += p.chave() == n.numero;
                return false;
            });
            for (int i = feitos; i < n.r.linhas.size(); ++i) {
                const LinhaRecebimentoFatura& ln = n.r.linhas[i];
                RegPagamentoRecibo p;
                p.grave<"RECIBO">(n.numero);
                p.grave<"FORMAPG">(ln.forma);
                p.grave<"FORMAPG_CODPEMU">(ln.formaPemu);
                p.grave<"FORMAPG_TIPO">(ln.tipo);
                p.grave<"VALOR">(ln.valor);
                p.grave<"DATA_LIBERACAO">(DataToDiaSerial(ln.liberacao));
                if (const uint8_t c = GraveRegistroOrdenado(dadosFatura("W6169069P.DAT"), p, true)) return c;
            }
            return 0;
        }, QStringLiteral(" ao registrar formas de recebimento da baixa de fatura BD ") + numero + '!'))
        return false;
    if (!passo("lancamento", [&]() -> uint8_t {
            QList<RegLancamentoCaixa> lancamentos;
            LeiaLancamentosTurno(n.r.caixa, lancamentos);
            for (const RegLancamentoCaixa& l : lancamentos)
                if (l.leia<"TIPO">() == TipoLancamento::PagamentoConta && l.leia<"CODIGO_TIPO">() == n.numero) return 0;
            RegLancamentoCaixa l;
            l.grave<"CODIGO_CAIXA">(n.r.caixa);
            l.grave<"TIPO">(TipoLancamento::PagamentoConta);
            l.grave<"CODIGO_TIPO">(n.numero);
            l.grave<"VALOR">(n.receber);
            l.grave<"DC">(0);
            for (int k = 0; k < 5; ++k) {
                const bool usado = k < n.r.linhas.size();
                l.grave<"FORMAPG">(usado ? n.r.linhas[k].forma : 0, k);
                if (k < 4) l.grave<"VALOR_FORMAPG">(usado ? n.r.linhas[k].valor : Valor(), k);
                l.grave<"DEPOSITO">(usado ? n.r.linhas[k].liberacao : QString(), k);
            }
            return GraveLancamentoCaixa(l) ? 1 : 0;
        }, QStringLiteral(" em disco ao salvar registro de lançamento no caixa!")))
        return false;
    if (!passo("cheques", [&]() -> uint8_t {
            for (int i = 0; i < n.r.linhas.size() && !parado; ++i) {
                const LinhaRecebimentoFatura& ln = n.r.linhas[i];
                if (ln.cheque.isEmpty()) continue;
                const RegChequePDV novo = chequeRecibo(n, ln);
                // The same cheque may be on two lines: stored while fewer of it are on file.
                int linhasIguais = 0, gravados = 0;
                for (int k = 0; k <= i; ++k)
                    if (!n.r.linhas[k].cheque.isEmpty() && mesmoChequeRecibo(chequeRecibo(n, n.r.linhas[k]), novo)) ++linhasIguais;
                for (const RegChequePDV& c : ChequesDoCaixa(n.r.caixa)) gravados += mesmoChequeRecibo(c, novo);
                if (gravados >= linhasIguais) continue;
                RegChequePDV c = novo;
                if (graveChequeRecibo(c) != 0)
                    MostreMensagem(QStringLiteral("Erro ao salvar informações do cheque registrado como ") +
                                   QString::number(i + 1) +
                                   QStringLiteral("a forma de pagamento! Tecle ENTER para continuar."));
                parado = g_passoRecebimentoFatura && !g_passoRecebimentoFatura("cheque");
            }
            return 0;
        }, QString()))
        return false;
    if (!passo("faturas", [&]() -> uint8_t {
            auto a = abraArquivoRegistros(dadosFatura("W6169069.DAT"), RegFatura::Tamanho);
            if (!a) return 1;
            for (const int32_t chave : n.r.faturas) {
                RegFatura f;
                const int32_t pos = chave > 0 ? BusqueRegistroPorChave(*a, chave, f) : -1;
                if (pos < 0 || f.leia<"PAGAMENTO">() == n.data) continue;
                f.grave<"PAGAMENTO">(n.data);
                if (!a->tomeParaMudanca() || !a->posicione(pos) || !a->grave(f.dados())) return 2;
            }
            return a->sincronize() ? 0 : 3;
        }, QStringLiteral(" ao registrar pagamento na fatura recebida!")))
        return false;
    QFile::remove(ArquivoNotaRecebimentoFatura());
    return true;
}

}  // namespace

QString FormateNumeroComDV(Valor numero) {
    const QString n = ValorToTextoLargura(13, numero);
    return n.left(11) + '-' + n.right(2);
}

Valor FaturaListada::total() const { return fatura.leia<"VALOR">() + multa + juros; }

void CalculeEncargosFatura(const RegFatura& f, int32_t hoje, Valor& multa, Valor& juros) {
    multa = juros = Valor();
    const int32_t vencimento = f.leia<"VENCIMENTO">();
    if (f.leia<"PAGAMENTO">() != 0 || vencimento <= 0 || vencimento >= hoje) return;
    const int dias = ReturnDiasEntreDatas(DiaSerialToData(vencimento), DiaSerialToData(hoje));
    const Valor taxa = f.leia<"TAXA_JUROS">();
    if (taxa.bruto() > 0) {
        // days x rate first to the money unit, then the interest rounded half up to the cent
        const Valor diasTaxa = Valor::deBruto(taxa.bruto() * dias);
        juros = ArredondeValor(2, f.leia<"VALOR">().vezes(diasTaxa).divididoPor(Valor::deInteiro(100)));
    }
    multa = f.leia<"MULTA">();
}

bool CarregueFaturas(int32_t clientePemu, QList<FaturaListada>& faturas) {
    faturas.clear();
    QList<int32_t> chaves;
    VarraArquivo<LayoutFaturaCliente>(dadosFatura("W6169069.CLI"), [&](const RegFaturaCliente& c, int64_t) {
        if (c.leia<"CLIENTE_CODPEMU">() == clientePemu) chaves << c.leia<"FATURA">();
        return false;
    });
    const int32_t hoje = ReturnDiaSerialHoje();
    for (const int32_t chave : chaves) {
        FaturaListada l;
        if (!leiaFatura(chave, l.fatura)) continue;
        CalculeEncargosFatura(l.fatura, hoje, l.multa, l.juros);
        faturas << l;
    }
    return true;
}

QString ArquivoNotaRecebimentoFatura() {
    return caminho(frmMain().PastaPDV, QStringLiteral("RECEBIMENTO_FATURA_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

void instalePassoRecebimentoFatura(bool (*passo)(const char*)) { g_passoRecebimentoFatura = passo; }

int32_t RecupereRecebimentoFaturaPendente() {
    NotaRecebimentoFatura n;
    if (!leiaNotaFatura(n)) return 0;
    TravaArquivoControle trava(QStringLiteral("069"), OpcoesTravaRede{{}, true, nullptr});
    if (!trava) return 0;
    return executeNotaFatura(n) ? n.numero : 0;
}

int32_t RegistreRecebimentoFatura(const RecebimentoFatura& r) {
    // A recording a stop left behind is finished first: its invoices are then paid.
    if (QFile::exists(ArquivoNotaRecebimentoFatura()) && RecupereRecebimentoFaturaPendente() == 0) return 0;
    TravaArquivoControle trava(QStringLiteral("069"), OpcoesTravaRede{{}, true, nullptr});
    if (!trava) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Não foi possível iniciar a transação!"));
        return 0;
    }
    NotaRecebimentoFatura n;
    n.r = r;
    n.data = ReturnDiaSerialHoje();
    for (const int32_t chave : r.faturas) {
        FaturaListada l;
        if (chave <= 0) continue;
        if (!leiaFatura(chave, l.fatura)) continue;
        if (l.fatura.leia<"PAGAMENTO">() != 0) {
            // Paid meanwhile (here, at another till or by an earlier try): never settled again.
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("A fatura ") + FormateNumeroComDV(l.fatura.leia<"NUMERO">()) +
                                                QStringLiteral(" já foi paga! Recebimento NÃO registrado."));
            return 0;
        }
        CalculeEncargosFatura(l.fatura, n.data, l.multa, l.juros);
        n.receber += l.total();
    }
    for (const LinhaRecebimentoFatura& ln : r.linhas) n.recebido += ln.valor;
    n.numero = proximoNumeroRecibo();
    if (!graveNotaFatura(n)) {
        MostreMensagem(QStringLiteral("Erro ao atribuir código do banco de dados para o novo registro!"));
        return 0;
    }
    return executeNotaFatura(n) ? n.numero : 0;
}
