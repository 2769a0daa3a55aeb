#include "cash/movimentos/despesas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"

#include <QFileInfo>

namespace {

const QString NomeDespesasPDV = QStringLiteral("DESPESAS_PDV");

std::unique_ptr<ArquivoRegistros> abraDespesas() {
    const QString arquivo = encontreArquivo(frmMain().PastaDados, QStringLiteral("DESPESAS.DAT"));
    if (!QFileInfo::exists(arquivo)) return nullptr;
    return abraArquivoRegistros(arquivo, RegDespesa::Tamanho, ModoAbertura::Leitura);
}

}  // namespace

QString ArquivoDespesas() { return caminho(frmMain().PastaDados, QStringLiteral("DESPESAS.DAT")); }
QString ArquivoDespesasPDV() { return caminho(frmMain().PastaPDV, NomeDespesasPDV + QStringLiteral(".DAT")); }
int TamanhoRegDespesasPDV() { return RegDespesaPDV::Tamanho; }
bool GraveVersaoDespesasPDV() {
    return GraveArquivoTexto(caminho(frmMain().PastaPDV, NomeDespesasPDV + QStringLiteral(".BD")),
                             QString::number(TamanhoRegDespesasPDV()));
}
int LeiaVersaoDespesasPDV() {
    QStringList l;
    if (LeiaArquivoTexto(encontreArquivo(frmMain().PastaPDV, NomeDespesasPDV + QStringLiteral(".BD")), l) !=
            LeituraArquivo::Ok ||
        l.isEmpty())
        return 0;
    return TextoToInteiro(l.first().trimmed());
}

bool ReturnDespesa_ByIndex(int32_t codigo, RegDespesa& despesa) {
    auto a = abraDespesas();
    return a && BusqueRegistroPorChave(*a, codigo, despesa) >= 0 && despesa.chave() == codigo;
}

QList<RegDespesa> ListeDespesas() {
    QList<RegDespesa> lista;
    auto a = abraDespesas();
    if (!a) return lista;
    RegDespesa r;
    for (int64_t p = 0; p < a->quantidade(); ++p)
        if (a->posicione(p) && a->leia(r.dados()) && r.leia<"DELETED">() == 0) lista << r;
    return lista;
}

int32_t NovoCodigoDespesa() {
    auto a = abraDespesas();
    if (!a || a->quantidade() == 0) return 1;
    RegDespesa r;
    if (!a->posicione(a->quantidade() - 1) || !a->leia(r.dados())) return -1;
    int32_t codigo = r.chave() + 1;
    RegDespesa existente;
    while (BusqueRegistroPorChave(*a, codigo, existente) >= 0) ++codigo;
    return codigo;
}

uint8_t GraveRegDespesa(const RegDespesa& despesa) { return GraveRegistroOrdenado(ArquivoDespesas(), despesa, true); }

uint8_t SalveRegDespesa(const RegDespesa& despesa) {
    TravaCadastro trava(QStringLiteral("DESPESAS"));
    if (!trava.obtida()) return ResultadoGravacao::ErroAberturaEspaco;
    return GraveRegistroCadastro(encontreArquivo(frmMain().PastaDados, QStringLiteral("DESPESAS.DAT")), despesa);
}

bool MarqueDespesaExcluida(int32_t codigo) {
    TravaCadastro trava(QStringLiteral("DESPESAS"));
    return trava.obtida() &&
           RegraveRegistro<LayoutDespesa>(encontreArquivo(frmMain().PastaDados, QStringLiteral("DESPESAS.DAT")), codigo,
                                          [](RegDespesa& r) {
                                              r.grave<"DELETED">(uint8_t(1));
                                              return true;
                                          }) >= 0;
}

int32_t EscolhaTipoNaLista(const QStringList& descricoes, const QList<int32_t>& chaves, const QString& titulo,
                           const QString& vazio, const QString& texto) {
    if (descricoes.isEmpty()) {
        MostreMensagem(vazio);
        return -1;
    }
    const int linha = EscolhaNaLista(titulo, descricoes, texto.isEmpty() ? 0 : LinhaPreselecionada(descricoes, texto));
    return linha < 0 || linha >= chaves.size() ? -1 : chaves[linha];
}

int32_t EscolhaDespesa(const QString& texto) {
    QStringList descricoes;
    QList<int32_t> chaves;
    for (const RegDespesa& d : ListeDespesas()) {
        descricoes << d.leia<"DESCRICAO">();
        chaves << d.chave();
    }
    return EscolhaTipoNaLista(descricoes, chaves, Utf8("Lista de despesas cadastradas"),
                              Utf8("Nenhuma despesa foi cadastrada até o momento!"), texto);
}

uint8_t GraveDespesaPDV(const RegDespesaPDV& despesa) { return GraveRegistroOrdenado(ArquivoDespesasPDV(), despesa, true); }

Valor TotalDespesasCaixa(int32_t turno, int& quantidade) {
    quantidade = 0;
    Valor total;
    const QString arquivo = encontreArquivo(frmMain().PastaPDV, NomeDespesasPDV + QStringLiteral(".DAT"));
    if (!QFileInfo::exists(arquivo)) return total;
    auto a = abraArquivoRegistros(arquivo, RegDespesaPDV::Tamanho, ModoAbertura::Leitura);
    if (!a) return total;
    RegDespesaPDV r;
    for (int32_t p = BusqueRegistroPorChave(*a, turno, r); p >= 0 && p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != turno) break;
        total += r.leia<"VALOR">();
        ++quantidade;
    }
    return total;
}

QStringList LinhasComprovanteDespesa(int largura, const QString& caixa, const QString& responsavel,
                                     const QString& operador, const QString& despesa, const QString& observacao,
                                     Valor valor) {
    QStringList l;
    const auto linha = [&](const QString& t) { l << AlinheTextoEsquerda(t, largura); };
    l << CentralizeTexto(QStringLiteral("DESPESA"), largura) << QString();
    linha(QStringLiteral("CAIXA......: ") + caixa);
    linha(QStringLiteral("RESPONSAVEL: ") + responsavel);
    linha(QStringLiteral("OPERADOR...: ") + operador);
    linha(QStringLiteral("DESPESA....: ") + despesa);
    const QString obs = observacao.trimmed();
    if (!obs.isEmpty()) {
        linha(QStringLiteral("OBSERVACAO.: ") + obs.left(largura - 13));
        if (obs.size() > largura - 13) linha(obs.mid(largura - 13));
        l << QString();
    }
    l << QStringLiteral("VALOR......: R$") + ValorToTextoMilhar(2, valor);
    return l;
}
