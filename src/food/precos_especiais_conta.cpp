#include "food/precos_especiais_conta.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "registry/arquivos_cadastros.h"
#include "food/food_cfg.h"

#include <QSet>

namespace {

struct Momento {
    int minutos = 0;
    int32_t dia = 0;
    QString diaSemana;
};

Momento momento(const QString& data, const QString& hora) {
    return {HoraToMinutosComSinal(hora.left(5)), DataToDiaSerial(data), ReturnDiaSemanaAbreviado(data).toUpper()};
}

// A rule whose end is before its start crosses midnight (22:00 to 02:00 holds at 23:00 and 01:00).
bool naHora(const QString& de, const QString& ate, int minutos) {
    const int inicio = HoraToMinutosComSinal(de), fim = HoraToMinutosComSinal(ate);
    if (inicio <= fim) return inicio <= minutos && minutos <= fim;
    return minutos >= inicio || minutos <= fim;
}

// The first price group of that exact name.
bool grupoPorNome(const QString& nome, RegGrupoPreco& grupo) {
    bool achou = false;
    VarraArquivo<LayoutGrupoPreco>(ArquivoDados(ArquivoGruposPrecos), [&](const RegGrupoPreco& g, int64_t) {
        if (g.leia<"NOME">().trimmed() != nome) return false;
        grupo = g;
        achou = true;
        return true;
    });
    return achou;
}

template <typename Regra>
bool vale(const Regra& r, const Momento& m, RegGrupoPreco& grupo) {
    return !r.Tabela.isEmpty() && (r.DiaSemana.contains(m.diaSemana) || r.DiaSemana == u"TODOS") &&
           DataToDiaSerial(r.DataDe) <= m.dia && m.dia <= DataToDiaSerial(r.DataAte) && naHora(r.HoraDe, r.HoraAte, m.minutos) &&
           grupoPorNome(r.Tabela, grupo);
}

void acrescente(const RegGrupoPreco& grupo, QStringList& chaves, QStringList& nomes) {
    const QString chave = QString::number(grupo.leia<"INDEXFIELD">());
    if (chaves.contains(chave)) return;
    chaves << chave;
    nomes << grupo.leia<"NOME">().trimmed();
}

}  // namespace

bool TabelasDaMesaComanda(const QString& identificacao, const QString& data, QStringList& nomes, QStringList& chaves,
                          const QString& hora) {
    TFoodCFG& cfg = FoodCFG();
    cfg.LimpeContaAtual();
    nomes.clear();
    chaves.clear();
    const Momento m = momento(data, hora);
    const QList<DefinicaoMesaComanda> defs = cfg.Definicoes();
    qsizetype primeira = -1;
    for (qsizetype i = 0; i < defs.size() && primeira < 0; ++i)
        if (defs[i].Identificacao.compare(identificacao.trimmed(), Qt::CaseInsensitive) == 0) primeira = i;
    if (primeira < 0) return false;
    cfg.ContaAtualEhMesa = defs[primeira].Tipo == u"MESA";
    cfg.SessaoContaAtual = TextoToInteiro(defs[primeira].Sessao);
    cfg.PercentualServicoContaAtual = TextoToValor(defs[primeira].PercentualServico);
    for (qsizetype i = primeira; i < defs.size(); ++i) {
        RegGrupoPreco grupo;
        if (defs[i].Identificacao == defs[primeira].Identificacao && vale(defs[i], m, grupo)) acrescente(grupo, chaves, nomes);
    }
    return !chaves.isEmpty();
}

bool TabelasDoTurno(const QString& turno, QStringList& chaves, QStringList& nomes) {
    chaves.clear();
    nomes.clear();
    const Momento m = momento(ReturnDataAtual(), ReturnHoraAtual());
    const QList<RegraTurno> regras = FoodCFG().RegrasTurno();
    qsizetype primeira = -1;
    for (qsizetype i = 0; i < regras.size() && primeira < 0; ++i)
        if (regras[i].Nome.compare(turno.trimmed(), Qt::CaseInsensitive) == 0) primeira = i;
    if (primeira < 0) return false;
    for (qsizetype i = primeira; i < regras.size(); ++i) {
        RegGrupoPreco grupo;
        if (regras[i].Nome == regras[primeira].Nome && vale(regras[i], m, grupo)) acrescente(grupo, chaves, nomes);
    }
    return !chaves.isEmpty();
}

bool CarregueItensTabelasEspeciais(const QStringList& chaves, TabelaPrecoEspecial& resultado, bool& marcaTabelaEspecial) {
    resultado = TabelaPrecoEspecial();
    marcaTabelaEspecial = false;
    QSet<QString> vistos;  // kind and code of each item already priced
    for (const QString& texto : chaves) {
        const int32_t chave = TextoToInteiro(texto);
        RegGrupoPreco grupo;
        if (!ReturnGrupoPreco(chave, grupo)) continue;
        if (grupo.leia<"RESTRITIVA">()) marcaTabelaEspecial = true;
        resultado.TextoTabela = u'(' + grupo.leia<"NOME">().trimmed().left(30) + u')';
        TabelaPrecoEspecial t;
        if (!CarregueTabelaPrecoEspecialFormaPagamento(chave, t)) continue;
        for (const QString& linha : t.PrecosEspeciaisProduto) {
            const QStringList c = linha.mid(1, linha.size() - 2).split(QStringLiteral("þþ"));
            const QString item = c.value(1) + u'|' + QString::number(TextoToInteiro(c.value(0)));
            if (vistos.contains(item)) continue;
            vistos.insert(item);
            resultado.PrecosEspeciaisProduto << linha;
        }
        for (qsizetype i = 0; i < t.PrecosEspeciaisGrupoChave.size(); ++i) {
            if (vistos.contains(t.PrecosEspeciaisGrupoChave[i])) continue;
            vistos.insert(t.PrecosEspeciaisGrupoChave[i]);
            resultado.PrecosEspeciaisGrupoChave << t.PrecosEspeciaisGrupoChave[i];
            resultado.PrecosEspeciaisGrupoRegra << t.PrecosEspeciaisGrupoRegra.value(i);
        }
    }
    resultado.PrecosEspeciaisProduto.sort(Qt::CaseInsensitive);
    return !resultado.PrecosEspeciaisProduto.isEmpty() || !resultado.PrecosEspeciaisGrupoChave.isEmpty();
}

bool CarreguePrecosEspeciais(const QString& identificacao, const QString& turno, TabelaPrecoEspecial& tabela,
                             bool& marcaTabelaEspecial) {
    TFoodCFG& cfg = FoodCFG();
    tabela = TabelaPrecoEspecial();
    marcaTabelaEspecial = false;
    cfg.LimpeContaAtual();
    QString data = ReturnDataAtual(), hora = ReturnHoraAtual();
    if (cfg.PrecoEspecialPelaAbertura(identificacao)) {
        Valor abertura;
        if (!ReturnAberturaFicha(identificacao, abertura)) return false;
        SegundosToDataHoraTextos(abertura, data, hora);
    }
    QStringList chaves, nomes, chavesTurno, nomesTurno;
    TabelasDaMesaComanda(identificacao, data, nomes, chaves, hora);
    TabelasDoTurno(turno, chavesTurno, nomesTurno);
    for (const QString& c : chavesTurno)
        if (!chaves.contains(c)) chaves << c;
    for (const QString& n : nomesTurno)
        if (!nomes.contains(n)) nomes << n;
    if (!chaves.isEmpty()) {
        frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Aguarde..."));
        CarregueItensTabelasEspeciais(chaves, tabela, marcaTabelaEspecial);
        frmMain().ProcessandoFechar();
    }
    cfg.TabelasContaAtual = nomes;
    return true;
}
