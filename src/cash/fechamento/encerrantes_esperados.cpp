#include "cash/fechamento/encerrantes_esperados.h"

#include "cash/bd_caixa.h"
#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/records/layout.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"

#include <QFile>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The calibration's volume added to its nozzle's sum, the nozzle listed the first time it comes.
void SomeVolumeBico(const RegAfericao& r, QStringList& bicos, QList<Valor>& somas) {
    const QString codigo = QString::number(r.leia<"BICO_CODPEMU">());
    qsizetype i = bicos.indexOf(codigo);
    if (i < 0) {
        bicos << codigo;
        somas << Valor();
        i = bicos.size() - 1;
    }
    somas[i] += r.leia<"VOLUME">();
}

QString fechFe(const QString& campo) { return QChar(0xFE) + campo + QChar(0xFE); }

Valor somaNaLista(const QStringList& chaves, const QStringList& valores, const QString& chave) {
    const qsizetype i = chaves.indexOf(chave);
    return i < 0 ? Valor() : TextoToValor3Dec(valores.value(i));
}

// AFERICAO.DAT walked back from its end, each calibration whose fueling the automation settled
// since the shift's opening handed to aceite; the walk ends at a calibration registered before
// the opening day or at a settlement read before it (one whose fueling is not found keeps the
// last date read, the first starting from none).
bool VarraAfericoesBaixadas(ArquivoRegistros& a, int32_t turno,
                            const std::function<void(const RegAfericao&)>& aceite) {
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) return false;
    const int32_t dia = DataToDiaSerial(t.leia<"DATA_ABERTURA">());
    const int abertura = HoraToMinutosComSinal(t.leia<"HORA_ABERTURA">());
    // Without the automation no settlement is read, and the walk ends at once.
    ConsultaPtr q;
    TransacaoPtr tr;
    if (frmMain().BDAutConectado) BD().FB_CriarQueryAUT(q, tr);
    int32_t baixa = 0;
    RegAfericao r;
    for (int64_t p = a.quantidade() - 1; p >= 0; --p) {
        if (!a.posicione(p) || !a.leia(r.dados())) continue;
        if (r.leia<"DATA_REGISTRO">() < dia) break;
        const bool achado = q && TBDAut::instancia().AbastecimentoPorChave(*q, r.leia<"CHAVE_ABASTECIMENTO">());
        int hora = 0;
        if (achado) {
            baixa = q->campo(QStringLiteral("DATA_BAIXA")).inteiro();
            hora = q->campo(QStringLiteral("HORA_BAIXA")).inteiro();
        }
        if (baixa < dia) break;
        if (!achado || (baixa == dia && hora < abertura)) continue;
        aceite(r);
    }
    return true;
}

}  // namespace

bool ListeAfericoesBaixadasAutomacao(int32_t turno, QStringList& bicos, QStringList& volumes) {
    bicos.clear();
    volumes.clear();
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")),
                                  RegAfericao::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    QList<Valor> somas;
    if (!VarraAfericoesBaixadas(*a, turno, [&](const RegAfericao& r) {
            SomeVolumeBico(r, bicos, somas);
        }))
        return false;
    for (const Valor v : somas) volumes << ValorToTexto3Dec(v);
    return !bicos.isEmpty();
}

int ApureVendasBicosArquivos(int32_t turno, QStringList& lista, int32_t operador) {
    lista.clear();
    EstadoMain& e = frmMain();
    QList<RegLancamentoCaixa> lancamentos;
    LeiaLancamentosTurno(turno, lancamentos);
    std::set<int32_t> cupons;
    for (const RegLancamentoCaixa& l : lancamentos)
        if (l.leia<"TIPO">() == TipoLancamento::Venda &&
            (operador <= 0 || l.leia<"OPERADOR">() == Valor::deInteiro(operador)))
            cupons.insert(l.leia<"CODIGO_TIPO">());
    struct Vendas {
        Valor volume, valor, aferido;
    };
    std::vector<int32_t> ordem;  // the nozzles in the order they were met
    std::map<int32_t, Vendas> bicos;
    const auto some = [&](int32_t bico) -> Vendas& {
        if (!bicos.count(bico)) ordem.push_back(bico);
        return bicos[bico];
    };
    if (!cupons.empty()) {
        e.ProcessandoAbrirSemBarra(QString::fromUtf8("Lendo vendas realizadas pelo caixa, aguarde..."));
        const QString arquivo = caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT"));
        auto itens = abraArquivoRegistros(arquivo, RegCupomProduto::Tamanho, ModoAbertura::Leitura);
        if (itens) {
            const int64_t total = itens->quantidade();
            RegCupomProduto item;
            for (const int32_t cupom : cupons) {
                for (int64_t p = BusqueRegistroPorChave(*itens, cupom, item); p >= 0 && p < total; ++p) {
                    if (!itens->posicione(p) || !itens->leia(item.dados())) {
                        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + arquivo +
                                       QStringLiteral("! Tecle ENTER para continuar."));
                        continue;
                    }
                    if (item.chave() != cupom) break;
                    if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() != 1) continue;
                    Vendas& v = some(item.leia<"BICO_COD">());
                    v.volume += item.leia<"QUANTIDADE">();
                    v.valor += item.leia<"TOTAL">();
                }
            }
        }
        e.ProcessandoFechar();
    }
    if (!ordem.empty()) {
        auto a = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("AFERICAO.DAT")), RegAfericao::Tamanho,
                                      ModoAbertura::Leitura);
        if (a) {
            RegAfericao r;
            const int64_t total = a->quantidade();
            for (int64_t p = BusqueRegistroPorChave(*a, turno, r); p >= 0 && p < total; ++p) {
                if (!a->posicione(p) || !a->leia(r.dados())) continue;
                if (r.chave() != turno) break;
                some(r.leia<"BICO">()).aferido += r.leia<"VOLUME">();
            }
            // Calibrations of the registers' later shifts that the automation settled in this one.
            VarraAfericoesBaixadas(*a, turno, [&](const RegAfericao& r) {
                if (r.chave() != turno && bicos.count(r.leia<"BICO">())) bicos[r.leia<"BICO">()].aferido += r.leia<"VOLUME">();
            });
        }
    }
    auto arquivoBicos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("BICOS.DAT")), RegBico::Tamanho,
                                             ModoAbertura::Leitura);
    auto produtos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                         ModoAbertura::Leitura);
    for (const int32_t chave : ordem) {
        RegBico bico;
        if (!arquivoBicos || BusqueRegistroPorChave(*arquivoBicos, chave, bico) < 0) {
            TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8("Erro ao ler informações do bico indexfield ") +
                                                QString::number(chave) +
                                                QString::fromUtf8("! Verifique o computador quanto a problemas no "
                                                                  "disco rígido!"));
            continue;
        }
        const int32_t produto = bico.leia<"CodProduto">();
        RegProduto p;
        const QString descricao = produtos && BusqueRegistroPorChave(*produtos, produto, p) >= 0
                                      ? p.leia<"DESCRICAO">()
                                      : QStringLiteral("PRODUTO CODIGO BD ") + QString::number(produto) +
                                            QStringLiteral(" NAO ENCONTRADO");
        const Vendas& v = bicos[chave];
        QString linha;
        for (const QString& campo :
             {QString::number(chave), QString::number(bico.leia<"CodigoVenda">()), bico.leia<"Identificacao">(),
              bico.leia<"SiglaTanque">(), ValorToTexto3Dec(v.volume), ValorToTexto(v.valor), ValorToTexto3Dec(v.aferido),
              QString::number(produto), descricao})
            linha += fechFe(campo);
        lista << linha;
    }
    return 1;
}

bool ListeAfericoesCaixa(int32_t turno, QStringList& bicos, QStringList& volumes) {
    bicos.clear();
    volumes.clear();
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")),
                                  RegAfericao::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    RegAfericao r;
    const int64_t total = a->quantidade();
    int64_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < 0) return false;
    QList<Valor> somas;
    for (; p < total; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) continue;
        if (r.chave() < turno) continue;
        SomeVolumeBico(r, bicos, somas);
    }
    for (const Valor v : somas) volumes << ValorToTexto3Dec(v);
    return !bicos.isEmpty();
}

bool ListeDiferencasManutencaoCaixa(int32_t turno, QStringList& bicos, QStringList& diferencas) {
    bicos.clear();
    diferencas.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral(
                  "select MANUTENCAOBOMBA_BICOS.BICO_INDEXFIELD, MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU, "
                  "SUM(MANUTENCAOBOMBA_BICOS.DIFERENCA) AS DIFERENCA "
                  "from MANUTENCAOBOMBA_BICOS, MANUTENCAOBOMBA_MAIN, CAIXAS_TOTAL, CAIXAS_ENCERRANTE "
                  "where MANUTENCAOBOMBA_BICOS.INDEXFIELD = MANUTENCAOBOMBA_MAIN.INDEXFIELD "
                  "and CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID "
                  "and CAIXAS_ENCERRANTE.BICO_CODPEMU = MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU "
                  "and MANUTENCAOBOMBA_MAIN.INDEXFIELD_ULTIMOCUPOMEMITIDO >= CAIXAS_TOTAL.CUPOM_MAIN_ID_INICIAL "
                  "and CAIXAS_TOTAL.INDEXFIELD = :CAIXAID "
                  "group by MANUTENCAOBOMBA_BICOS.BICO_INDEXFIELD, MANUTENCAOBOMBA_BICOS.BICO_CODIGOPEMU"),
              {{"CAIXAID", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        bicos << QString::number(q->campo("BICO_CODIGOPEMU").inteiro());
        diferencas << ValorToTexto3Dec(q->campo("DIFERENCA").valor());
    }
    return true;
}

bool ApureEncerrantesCaixaFB(int32_t turno, QStringList& lista) {
    lista.clear();
    QStringList bicosAfericao, volumesAfericao, bicosManutencao, diferencasManutencao;
    if (frmMain().ModoMultiplosCaixas)
        ListeAfericoesBaixadasAutomacao(turno, bicosAfericao, volumesAfericao);
    else
        ListeAfericoesCaixa(turno, bicosAfericao, volumesAfericao);
    ListeDiferencasManutencaoCaixa(turno, bicosManutencao, diferencasManutencao);
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("select CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.CUPOM_MAIN_ID_INICIAL, "
                             "CAIXAS_ENCERRANTE.ENCERRANTE_INICIAL from CAIXAS_TOTAL, CAIXAS_ENCERRANTE "
                             "where CAIXAS_TOTAL.INDEXFIELD = :CAIXAID "
                             "and CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID"),
              {{"CAIXAID", turno}});
    if (!BD().FB_OpenQuery(*q)) return false;
    using Linha = std::array<Valor, CampoEncerranteFB::Quantidade>;
    QList<Linha> linhas;
    QStringList codigos;
    int32_t primeiroCupom = 0;
    for (bool primeira = true; !q->eof(); q->proximo(), primeira = false) {
        if (primeira) primeiroCupom = q->campo("CUPOM_MAIN_ID_INICIAL").inteiro();
        const QString codigo = QString::number(q->campo("BICO_CODPEMU").inteiro());
        Linha l{};
        l[CampoEncerranteFB::Inicial] = q->campo("ENCERRANTE_INICIAL").valor();
        l[CampoEncerranteFB::Aferido] = somaNaLista(bicosAfericao, volumesAfericao, codigo);
        l[CampoEncerranteFB::FinalVendas] = l[CampoEncerranteFB::FinalAutomacao] =
            l[CampoEncerranteFB::Inicial] + l[CampoEncerranteFB::Aferido];
        codigos << codigo;
        linhas << l;
    }
    const auto monte = [&] {
        lista.clear();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QString texto = fechFe(codigos[i]);
            for (int c = 1; c < CampoEncerranteFB::Quantidade; ++c) {
                const bool zeroSimples = linhas[i][c].bruto() == 0 &&
                                         (c == CampoEncerranteFB::Vendido || c == CampoEncerranteFB::VendidoDesdeInicio ||
                                          c == CampoEncerranteFB::Automacao ||
                                          c == CampoEncerranteFB::AutomacaoDesdeInicio);
                texto += fechFe(zeroSimples ? QStringLiteral("0") : ValorToTexto3Dec(linhas[i][c]));
            }
            lista << texto;
        }
    };
    monte();
    // The shifts that sold since this one's first coupon, from those coupons alone; the sums are
    // then taken for them only. Joined in one statement, the engine walked the totalizer rows of
    // every shift ever opened and each shift's coupons for them.
    q.prepare(QStringLiteral("select distinct COD_CAIXA from CUPOM_MAIN where INDEXFIELD >= :CUPOM_MAIN_ID_INICIAL"),
              {{"CUPOM_MAIN_ID_INICIAL", primeiroCupom}});
    if (!BD().FB_OpenQuery(*q)) return false;
    QStringList turnos;
    for (; !q->eof(); q->proximo()) turnos << QString::number(q->campo("COD_CAIXA").inteiro());
    if (!q->erro().vazio()) return false;
    if (turnos.isEmpty()) {
        monte();
        return true;
    }
    const QString lista_ = turnos.join(',');
    q.prepare(QStringLiteral(
                  "select CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.INDEXFIELD, "
                  "SUM(CUPOM_ITENS.QUANTIDADE) AS VENDAS, SUM(CUPOM_ITENS.AUTOMACAO_QDE) AS AUTOMACAO_QDE "
                  "from CAIXAS_TOTAL, CAIXAS_ENCERRANTE, CUPOM_MAIN, CUPOM_ITENS "
                  "where CAIXAS_TOTAL.INDEXFIELD = CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID "
                  "and CAIXAS_TOTAL.INDEXFIELD in (%1) and CAIXAS_ENCERRANTE.CAIXAS_TOTAL_ID in (%1) "
                  "and CUPOM_MAIN.COD_CAIXA = CAIXAS_TOTAL.INDEXFIELD "
                  "and CUPOM_MAIN.INDEXFIELD = CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "
                  "and CAIXAS_ENCERRANTE.BICO_CODPEMU = CUPOM_ITENS.BICO_CODPEMU "
                  "and CUPOM_MAIN.INDEXFIELD >= :CUPOM_MAIN_ID_INICIAL "
                  "and CUPOM_MAIN.CANCELADO = 'F' and CUPOM_ITENS.CANCELADO = 'F' "
                  "group by CAIXAS_ENCERRANTE.BICO_CODPEMU, CAIXAS_TOTAL.INDEXFIELD")
                  .arg(lista_),
              {{"CUPOM_MAIN_ID_INICIAL", primeiroCupom}});
    if (!BD().FB_OpenQuery(*q)) return false;
    const bool volumeAutomacao =
        QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("FechamentoCaixaFB_VolumeAutomacao.ON")));
    for (; !q->eof(); q->proximo()) {
        const qsizetype i = codigos.indexOf(QString::number(q->campo("BICO_CODPEMU").inteiro()));
        if (i < 0) continue;
        Linha& l = linhas[i];
        const bool desteTurno = q->campo("INDEXFIELD").inteiro() == turno;
        const Valor automacao = q->campo("AUTOMACAO_QDE").valor();
        const Valor vendas = volumeAutomacao ? automacao : q->campo("VENDAS").valor();
        if (desteTurno) l[CampoEncerranteFB::Vendido] = vendas;
        l[CampoEncerranteFB::VendidoDesdeInicio] += vendas;
        if (desteTurno) l[CampoEncerranteFB::Automacao] = automacao;
        l[CampoEncerranteFB::AutomacaoDesdeInicio] += automacao;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        Linha& l = linhas[i];
        const Valor manutencao = somaNaLista(bicosManutencao, diferencasManutencao, codigos[i]);
        l[CampoEncerranteFB::FinalVendas] = l[CampoEncerranteFB::Aferido] + l[CampoEncerranteFB::Inicial] +
                                            l[CampoEncerranteFB::VendidoDesdeInicio] + manutencao;
        l[CampoEncerranteFB::FinalAutomacao] = l[CampoEncerranteFB::Aferido] + l[CampoEncerranteFB::Inicial] +
                                               l[CampoEncerranteFB::AutomacaoDesdeInicio] + manutencao;
    }
    monte();
    return true;
}
