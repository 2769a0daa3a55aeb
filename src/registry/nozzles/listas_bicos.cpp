#include "registry/nozzles/listas_bicos.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/ordenacao.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/layouts_produtos.h"
#include "data/transacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace {

QString linhaCampos(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

QList<RegBico> bicosVivos() {
    QList<RegBico> todos, vivos;
    ListeRegistrosBicos(todos);
    for (const RegBico& b : todos)
        if (!b.leia<"DELETED">()) vivos << b;
    return vivos;
}

void ordenePorCampo(QStringList& lista, int campo) {
    if (lista.size() > 1) Sort_TXTFile(DelimitadorCampos, lista, QString::number(campo), true, 10, 8);
}

Valor apliqueRegra(const QString& regra, Valor p, Valor v, int32_t codigo) {
    const Valor cem = Valor::deInteiro(100);
    const auto referencia = [&](Valor& r) {
        RegCombustivel c;
        if (!ReturnCombustivel_ByIndex(codigo, c)) return false;
        r = c.leia<"PrecoReferencia">();
        return true;
    };
    Valor r;
    if (regra == QLatin1String("VF")) return v;
    if (regra == QLatin1String("AV")) return p + v;
    if (regra == QLatin1String("DV")) return p - v;
    if (regra == QLatin1String("AP")) return ArredondeValor(3, p.vezes(cem + v).divididoPor(cem));
    if (regra == QLatin1String("DP")) return ArredondeValor(3, p.vezes(cem - v).divididoPor(cem));
    if (regra == QLatin1String("PC")) return referencia(r) && r > Valor() ? r : p;
    if (regra == QLatin1String("A1")) return referencia(r) ? r + v : p;
    if (regra == QLatin1String("A2")) return referencia(r) ? ArredondeValor(3, r.vezes(cem + v).divididoPor(cem)) : p;
    return p;
}

}  // namespace

void ListeBicos(QStringList& lista, bool todos) {
    lista.clear();
    for (const RegBico& b : bicosVivos()) {
        if (!todos && (b.leia<"TanqueLMC">() >= 99 || b.leia<"SiglaTanque">() == QLatin1String("GNV"))) continue;
        lista << linhaCampos({QString::number(b.leia<"TanqueLMC">()), b.leia<"CombustivelTanque">(), b.leia<"SiglaTanque">(),
                              QString::number(b.leia<"CodigoVenda">()), QString::number(b.chave()),
                              ValorToTexto3Dec(b.leia<"EncerranteAtual">()), b.leia<"Hexa">(),
                              QString::number(b.leia<"CodigoPemu">()),
                              ValorToTexto3Dec(b.leia<"DiferencaEncerranteMecanico">())});
    }
    ordenePorCampo(lista, 0);
}

void ListeBicosComFiltro(QStringList& lista, bool incluir99, const QString& filtro, bool somenteFiltro) {
    lista.clear();
    QList<int32_t> tanques;
    for (const RegBico& b : bicosVivos()) {
        const int32_t tanque = b.leia<"TanqueLMC">();
        if (tanques.contains(tanque) || (!incluir99 && tanque == 99)) continue;
        if (somenteFiltro && !filtro.contains('[' + QString::number(b.chave()) + ']')) continue;
        tanques << tanque;
        lista << linhaCampos({QString::number(tanque), b.leia<"CombustivelTanque">(), b.leia<"SiglaTanque">()});
    }
    ordenePorCampo(lista, 0);
}

void ListeTanquesLMCDosBicos(QStringList& lista) {
    lista.clear();
    for (const RegBico& b : bicosVivos()) {
        const QString tanque = QString::number(b.leia<"TanqueLMC">());
        if (b.chave() > 0 && b.leia<"TanqueLMC">() > 0 && !lista.contains(tanque)) lista << tanque;
    }
    lista.sort();
}

QString ReturnCodigoRFIDBico(int32_t codigoVenda) {
    QStringList linhas;
    const QString arquivo = ArquivoDados(QStringLiteral("W61693002_") + QString::number(codigoVenda) + QStringLiteral(".RFI"));
    if (!QFile::exists(arquivo) || !CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty()) return {};
    const QString codigo = linhas[0].trimmed();
    return codigo.size() >= 1 && codigo.size() <= 2 ? codigo : QString();
}

void ListeIdentificacaoBicos(QStringList& lista) {
    lista.clear();
    std::vector<RegFidelidadeProduto> fidelidade;
    VarraArquivo<LayoutFidelidadeProduto>(ArquivoDados(QStringLiteral("W6169150.DAT")),
                                          [&](const RegFidelidadeProduto& r, int64_t) {
                                              fidelidade.push_back(r);
                                              return false;
                                          });
    for (const RegBico& b : bicosVivos()) {
        if (b.leia<"Hexa">().isEmpty()) continue;
        Valor valor1, valor2, venda;
        RegProduto p;
        if (ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
            venda = p.leia<"VENDAFINAL">();
            for (const RegFidelidadeProduto& f : fidelidade)
                if (f.leia<"CodigoPemu">() == p.leia<"CODIGOPEMU">() && f.leia<"Tipo">() == 1) {
                    valor1 = f.leia<"Valor1">();
                    valor2 = f.leia<"Valor2">();
                    break;
                }
        }
        const QString rfid = ReturnCodigoRFIDBico(b.leia<"CodigoVenda">());
        RegCombustivel c;
        const bool temCombustivel = ReturnCombustivel_ByBico(b.chave(), c);
        lista << linhaCampos({QString::number(b.chave()), IntToStrZeros(2, b.leia<"CodigoVenda">()), b.leia<"Hexa">(),
                              rfid.isEmpty() ? b.leia<"IDBomba">() : rfid, ValorToTexto(valor1), ValorToTexto(valor2),
                              temCombustivel ? c.leia<"Texto12">() : QString(), b.leia<"SiglaTanque">(),
                              QString::number(temCombustivel ? c.chave() : 0), QString::number(b.leia<"TanqueLMC">()),
                              b.leia<"PrecoDiferenciado">() ? QStringLiteral("T") : QStringLiteral("F"),
                              ValorToTexto3Dec(venda)});
    }
    ordenePorCampo(lista, 1);
}

void PrecoEspecialViaRFID_ExporteTabelaPrecoPorBico(QStringList& lista) {
    lista.clear();
    if (!BD().FB_ConexaoSERVERAtivada()) return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select * from PRECOESPECIAL_RFID where DELETED = 'F'"), QStringLiteral("order by TABPE_ID asc")});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return;
    struct Lembrado {
        QString hexa, rfid;
        int32_t codigoPemu;
        Valor preco;
    };
    std::vector<Lembrado> bicos;
    for (const RegBico& b : bicosVivos()) {
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) continue;
        const QString rfid = ReturnCodigoRFIDBico(b.leia<"CodigoVenda">());
        if (!rfid.isEmpty()) bicos.push_back({b.leia<"Hexa">(), rfid, p.leia<"CODIGOPEMU">(), p.leia<"VENDAFINAL">()});
    }
    if (bicos.empty()) return;
    std::vector<RegGrupoPrecoProduto> regras;
    VarraArquivo<LayoutGrupoPrecoProduto>(ArquivoDados(QString::fromLatin1(ArquivoGruposPrecosProdutos)),
                                          [&](const RegGrupoPrecoProduto& r, int64_t) {
                                              regras.push_back(r);
                                              return false;
                                          });
    for (; !q->eof(); q->proximo()) {
        const int32_t tabela = q->campo(QStringLiteral("TABPE_ID")).inteiro();
        const QString cartao = q->campo(QStringLiteral("NUMERO_CARTAO")).texto().trimmed();
        const QString modalidade = q->campo(QStringLiteral("MODALIDADE_PGTO")).texto().trimmed();
        for (const RegGrupoPrecoProduto& r : regras) {
            if (r.leia<"GRUPO">() != tabela || r.leia<"TIPO">() != 1) continue;
            for (const Lembrado& b : bicos) {
                if (b.codigoPemu != r.leia<"CODIGO">()) continue;
                const Valor novo = apliqueRegra(r.leia<"REGRA">(), b.preco, r.leia<"VALOR">(), r.leia<"CODIGO">());
                lista << QStringLiteral("PE_RFID=") + linhaCampos({cartao, modalidade, b.rfid, b.hexa, ValorToTexto3Dec(novo)});
            }
        }
    }
}

void RelatorioConferenciaBicos() {
    QString digitos = frmMain().VersaoSistema;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos != QLatin1String("1600")) return;
    QList<RegBico> todos;
    if (!ListeRegistrosBicos(todos)) return;
    QStringList linhas{QStringLiteral("RELATÓRIO PARA SIMPLES CONFERÊNCIA DOS BICOS, TANQUES E BOMBAS CADASTRADOS"),
                       QString(74, QLatin1Char('-')),
                       QStringLiteral("GERADO EM ") + ReturnDataAtual() + QStringLiteral(" AS ") + ReturnHoraAtual(),
                       QStringLiteral(" "), QStringLiteral("Bi Bo Tq Comb")};
    for (const RegBico& b : todos) {
        if (b.leia<"DELETED">()) continue;
        linhas << IntToStrZeros(2, b.leia<"CodigoVenda">()) + ' ' + b.leia<"IDBomba">().leftJustified(2) + ' ' +
                      IntToStrZeros(2, b.leia<"TanqueLMC">()) + ' ' + b.leia<"SiglaTanque">();
    }
    SaveFileFromStringList(caminho(frmMain().PastaDados, QStringLiteral("BICOS.PAF")), linhas);
}

bool ListeBicosDoCombustivel(int32_t combustivel, QStringList& lista) {
    lista.clear();
    QList<int32_t> tanques;
    VarraArquivo<LayoutTanque>(ArquivoDados(QString::fromLatin1(ArquivoTanques)), [&](const RegTanque& t, int64_t) {
        if (t.leia<"Situacao">() == 0 && t.leia<"IndexCombustivel">() == combustivel) tanques << t.leia<"TanqueLMC">();
        return false;
    });
    QList<RegBico> todos;
    if (!ListeRegistrosBicos(todos)) return false;
    for (const RegBico& b : todos)
        if (tanques.contains(b.leia<"TanqueLMC">())) lista << b.leia<"Hexa">();
    return true;
}

namespace {

bool consultaAgenda(const QString& hexa, Valor& quando, const std::function<bool(Consulta&, Transacao&)>& rode) {
    // The calling thread's own connection: the back-office link schedules prices from its thread.
    Conexao* conexao = BD().FB_ConexaoAUTDaThread();
    if (!conexao) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(conexao, q, t);
    t->EsperaBloqueio = true;
    if (quando <= Valor()) quando = BD().FB_DataHoraServidor(*q);
    return rode(*q, *t);
}

Valor tanqueDoHexa(const QString& hexa) { return Valor::deInteiro(ReturnTanqueLMC_ByHexa(hexa).toLongLong()); }

}  // namespace

bool AgendeTrocaPrecoBico(const QString& hexa, Valor preco, Valor quando) {
    return consultaAgenda(hexa, quando, [&](Consulta& q, Transacao& t) {
        q.definaSQL({QStringLiteral("update or insert into AGENDA_PPL"),
                     QStringLiteral("(QUANDO, BICO_HEXA, BICO_LMC, PPL_NOVO, EXECUTADA)"),
                     QStringLiteral("values (:QUANDO, :BICO_HEXA, :BICO_LMC, :PPL_NOVO, :EXECUTADA)"),
                     QStringLiteral("matching (QUANDO, BICO_HEXA, EXECUTADA)")});
        q.parametro(QStringLiteral("QUANDO"), quando);
        q.parametro(QStringLiteral("BICO_HEXA"), hexa);
        q.parametro(QStringLiteral("BICO_LMC"), tanqueDoHexa(hexa));
        q.parametro(QStringLiteral("PPL_NOVO"), preco);
        q.parametro(QStringLiteral("EXECUTADA"), Valor());
        return BD().FB_EXECSQLPROTECTED_Query(q, t) && q.linhasAfetadas() > 0;
    });
}

bool TrocaPrecoJaExecutada(const QString& hexa, Valor quando) {
    return consultaAgenda(hexa, quando, [&](Consulta& q, Transacao&) {
        q.definaSQL({QStringLiteral("select 1"), QStringLiteral("from AGENDA_PPL"), QStringLiteral("where QUANDO = :QUANDO"),
                     QStringLiteral("  and BICO_HEXA = :BICO_HEXA"), QStringLiteral("  and BICO_LMC = :BICO_LMC"),
                     QStringLiteral("  and EXECUTADA > 0")});
        q.parametro(QStringLiteral("QUANDO"), quando);
        q.parametro(QStringLiteral("BICO_HEXA"), hexa);
        q.parametro(QStringLiteral("BICO_LMC"), tanqueDoHexa(hexa));
        return BD().FB_OpenQuery(q) && !q.eof();
    });
}

bool RemovaTrocaPrecoNaoExecutada(const QString& hexa, Valor quando) {
    return consultaAgenda(hexa, quando, [&](Consulta& q, Transacao& t) {
        q.definaSQL({QStringLiteral("delete from AGENDA_PPL"), QStringLiteral("where QUANDO = :QUANDO"),
                     QStringLiteral("  and BICO_HEXA = :BICO_HEXA"), QStringLiteral("  and EXECUTADA = 0")});
        q.parametro(QStringLiteral("QUANDO"), quando);
        q.parametro(QStringLiteral("BICO_HEXA"), hexa);
        return BD().FB_EXECSQLPROTECTED_Query(q, t);
    });
}
