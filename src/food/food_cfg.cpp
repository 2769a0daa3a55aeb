#include "food/food_cfg.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/regs_flags.h"
#include "registry/caches_cadastros.h"
#include "registry/produtos/produtos.h"

#include <QMutexLocker>
#include <QRandomGenerator>

namespace {

const QString ChaveDigitos = QStringLiteral("TECLADO.DIGITOS_COMANDA=");
const QString ChaveDigitosPontos = QStringLiteral("TECLADO.DIGITOS.COMANDA=");
const QString ChaveInatividade = QStringLiteral("TECLADO.TEMPO_MAXIMO_INATIVIDADE_EM_SEGUNDOS=");
const QString ChaveProdutoServico = QStringLiteral("GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=");

const QString SessaoCarga = QStringLiteral("U_FoodCFG");
const QString ChaveCarga = QStringLiteral("AtualizandoConfig");

constexpr int LimiteIdentificacao = 30;
constexpr int LimiteDigitos = 14;
constexpr int LimiteIntervalo = 10000;

QString erroComandasIni(const QString& resto) { return QStringLiteral("Erro nas definições do \"COMANDAS.INI\"\r\r") + resto; }

// The value of the first line of the whole file that begins with the key, cut at a ";".
bool valorChaveFood(const QStringList& linhas, const QString& chave, QString& valor) {
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        if (!l.startsWith(chave, Qt::CaseInsensitive)) continue;
        valor = l.mid(chave.size()).section(u';', 0, 0).trimmed();
        return true;
    }
    return false;
}

// A section header names this machine (or "TODOS"): the whole name, so that the section of
// CAIXA10 is never taken for CAIXA1.
bool cabecalhoSecao(const QString& linha, const QString& nome) {
    const QString l = linha.trimmed();
    if (!l.startsWith(QLatin1String("PDV="), Qt::CaseInsensitive)) return false;
    return l.mid(4).section(u';', 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0;
}

QStringList secoesFood(const QStringList& linhas, const QString& nome) {
    QStringList secao;
    bool dentro = false;
    for (const QString& l : linhas) {
        if (l.trimmed().startsWith(QLatin1String("PDV="), Qt::CaseInsensitive)) dentro = cabecalhoSecao(l, nome);
        if (dentro && !l.trimmed().startsWith(u';')) secao << l;
    }
    return secao;
}

QString digitosDe(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c.isDigit()) r += c;
    return r;
}

// The fields of a special-price rule ("PRECO_ESPECIAL=" followed by "|"-separated KEY=value);
// for each key the first field that names it counts. False with the field part of the line error.
struct CamposRegra {
    QString DiaSemana, DataDe, DataAte, HoraDe, HoraAte, Tabela;
    QSet<QString> presentes;
};

bool leiaRegra(const QString& resto, CamposRegra& r, QString& erro) {
    const QString valor = resto.mid(resto.indexOf(QLatin1String("PRECO_ESPECIAL=")) + 15);
    const QStringList campos = valor.split(u'|');
    const auto campo = [&](const QString& chave, QString& destino) {
        for (const QString& c : campos)
            if (c.trimmed().startsWith(chave)) {
                destino = c.trimmed().mid(chave.size()).trimmed();
                r.presentes.insert(chave);
                return true;
            }
        return false;
    };
    campo(QStringLiteral("DIA_SEMANA="), r.DiaSemana);
    if (campo(QStringLiteral("HORA_DE="), r.HoraDe) && !HoraValida(r.HoraDe)) return erro = QStringLiteral(" (campo HORA_DE)"), false;
    if (campo(QStringLiteral("HORA_ATE="), r.HoraAte) && !HoraValida(r.HoraAte)) return erro = QStringLiteral(" (campo HORA_ATE)"), false;
    if (campo(QStringLiteral("DATA_DE="), r.DataDe) && !DataValida(r.DataDe)) return erro = QStringLiteral(" (campo DATA_DE)"), false;
    if (campo(QStringLiteral("DATA_ATE="), r.DataAte) && !DataValida(r.DataAte)) return erro = QStringLiteral(" (campo DATA_ATE)"), false;
    if (campo(QStringLiteral("TABELA="), r.Tabela) && r.Tabela.isEmpty()) return erro = QStringLiteral(" (campo TABELA)"), false;
    return true;
}

// Two identifications of one table: the same text, or the same numbers before and after the
// "-" and in their digits.
bool mesmaMesa(const QString& a, const QString& b) {
    if (a == b) return true;
    const auto depois = [](const QString& t) { return t.contains(u'-') ? t.section(u'-', 1) : t; };
    return TextoToInteiro(a.section(u'-', 0, 0)) == TextoToInteiro(b.section(u'-', 0, 0)) &&
           TextoToInteiro(depois(a)) == TextoToInteiro(depois(b)) &&
           TextoToInteiro(digitosDe(a)) == TextoToInteiro(digitosDe(b));
}

}  // namespace

ServicosFood& servicosFood() {
    static ServicosFood s;
    return s;
}

OpcoesGeraisFood& opcoesGeraisFood() {
    static OpcoesGeraisFood o;
    return o;
}

bool EstacaoEmModoFood(bool tillPreVenda) {
    const EstadoMain& e = frmMain();
    if (!opcoesPreVenda().Habilitada) return false;
    QStringList linhas;
    if (!CarregueArquivoTexto(caminho(e.PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)), linhas)) return false;
    for (const QString& l : linhas)
        if (cabecalhoSecao(l, e.NomeMaquina) || (tillPreVenda && cabecalhoSecao(l, QStringLiteral("TODOS")))) return true;
    return false;
}

void TFoodCFG::DesligueRecursosPostoModoFood() {
    EstadoMain& e = frmMain();
    if (!e.ModoFood) return;
    e.Config.LeituraBombasAtiva = false;
    if (servicosFood().DesligueRecursosPosto) servicosFood().DesligueRecursosPosto();
}

void TFoodCFG::graveRelatorio() const {
    QStringList r;
    const auto col = [](const QString& t, int n) { return AlinheTextoEsquerda(t.left(n), n); };
    QMutexLocker l(&trava_);
    if (!regrasTurno_.isEmpty()) {
        r << QStringLiteral("CONFIGURAÇÕES DE PREÇOS ESPECIAIS POR TURNO") << QStringLiteral(" ");
        r << col(QStringLiteral("TURNO_NOME"), 30) + col(QStringLiteral("TABELA"), 30) + col(QStringLiteral("DIA_SEMANA"), 50) +
                 col(QStringLiteral("DATA_DE"), 12) + col(QStringLiteral("DATA_ATE"), 12) + col(QStringLiteral("HORA_DE"), 10) +
                 col(QStringLiteral("HORA_ATE"), 10)
          << QString(154, u'-');
        for (const RegraTurno& t : regrasTurno_)
            r << col(t.Nome, 30) + col(t.Tabela, 30) + col(t.DiaSemana, 50) + col(t.DataDe, 12) + col(t.DataAte, 12) +
                     col(t.HoraDe, 10) + col(t.HoraAte, 10);
        r << QString() << QString() << QString() << QString();
    }
    if (!definicoes_.isEmpty()) {
        r << QStringLiteral("CONFIGURAÇÕES PARTICULARES PARA MESAS E COMANDAS") << QStringLiteral(" ");
        r << col(QStringLiteral("IDENTIFICAÇÃO"), 30) + col(QStringLiteral("INDEXFIELD"), 15) + col(QStringLiteral("TIPO"), 12) +
                 col(QStringLiteral("SESSÃO/SALÃO"), 50) + col(QStringLiteral("TX SERVIÇO"), 15) + col(QStringLiteral("TABELA"), 30) +
                 col(QStringLiteral("DIA_SEMANA"), 50) + col(QStringLiteral("DATA_DE"), 12) + col(QStringLiteral("DATA_ATE"), 12) +
                 col(QStringLiteral("HORA_DE"), 10) + col(QStringLiteral("HORA_ATE"), 10) +
                 col(QStringLiteral("REGRA DE APLICAÇÃO DA TABELA DE PREÇO ESPECIAL QUANDO HORÁRIO ESPECIFICADO"), 80)
          << QString(356, u'-');
        for (const DefinicaoMesaComanda& d : definicoes_)
            r << col(d.Identificacao, 30) + col(d.IndexField, 15) + col(d.Tipo, 12) + col(d.Sessao, 50) +
                     col(ValorToTextoMilhar(2, TextoToValor(d.PercentualServico)) + u'%', 15) + col(d.Tabela, 30) +
                     col(d.DiaSemana, 50) + col(d.DataDe, 12) + col(d.DataAte, 12) + col(d.HoraDe, 10) + col(d.HoraAte, 10) +
                     col(d.PrecoEspAberturaConsumo == u"T" ? QStringLiteral("CONSIDERAR HORARIO DE ABERTURA DO CONSUMO (MESA/COMANDA)")
                                                           : QStringLiteral("CONSIDERAR HORARIO DE LANÇAMENTO DO ITEM"),
                         80);
        r << QString() << QString() << QString() << QString();
    }
    const QString arquivo = "FOOD_" + frmMain().NomeMaquina + ".TXT";
    if (!SaveFileFromStringList(caminho(frmMain().PastaPrograma, arquivo), r)) frmMain().SystemLog(arquivo + ": arquivo não gravado");
}

TFoodCFG& FoodCFG() {
    static TFoodCFG cfg;
    return cfg;
}

// The service-charge product is a setting, not the account's: an account loaded into the sale
// clears its own state here and must still find the product for its charge.
void TFoodCFG::LimpeContaAtual() {
    TabelasContaAtual.clear();
    ContaAtualEhMesa = false;
    SessaoContaAtual = 0;
    PercentualServicoContaAtual = Valor();
}

void TFoodCFG::LimpeConfiguracoes() {
    QMutexLocker l(&trava_);
    definicoes_.clear();
    regrasTurno_.clear();
    primeiraDefinicao_.clear();
    comandas_.clear();
    comandasMaiusculas_.clear();
    digitosComanda_ = 0;
    DefinaDigitosComanda(0);
    ProdutoServico_IndexField = ProdutoServico_Codigo = 0;
    cadastros().Opcoes.ProdutoServicoFood = 0;
    ProdutoServico_CodigoBarras = Valor();
}

QStringList TFoodCFG::ComandasDisponiveis() const {
    QMutexLocker l(&trava_);
    return comandas_;
}

QList<RegraTurno> TFoodCFG::RegrasTurno() const {
    QMutexLocker l(&trava_);
    return regrasTurno_;
}

QList<DefinicaoMesaComanda> TFoodCFG::Definicoes() const {
    QMutexLocker l(&trava_);
    return definicoes_;
}

int32_t TFoodCFG::DigitosComanda() const {
    QMutexLocker l(&trava_);
    return digitosComanda_;
}

int32_t TFoodCFG::TempoMaximoInatividade() const {
    QMutexLocker l(&trava_);
    return tempoMaximoInatividade_;
}

bool TFoodCFG::CarregueComandasDisponiveis() {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Lendo configuração de comandas disponíveis, aguarde..."));
    QStringList comandas;
    CarregueConfiguracoesFood(caminho(e.PastaDados, QLatin1String(ArquivoConfiguracoes)), comandas);
    if (!SaveFileFromStringList(caminho(e.PastaDados, QStringLiteral("COMANDAS.TXT")), comandas))
        e.SystemLog(QStringLiteral("COMANDAS.TXT: arquivo não gravado"));
    e.ProcessandoFechar();
    if (!comandas.isEmpty()) return true;
    MostreErro(QStringLiteral(
        "ATENÇÃO\r\rConfigurações de COMANDAS/MESAS NÃO foram definidas no software gerencial!\rEsta definição é "
        "obrigatória para utilização da funcionalidade de CONTA-CLIENTE, listando todas as numerações de COMANDAS/MESAS "
        "possíveis de utilização.\rEm caso de dúvidas, entre em contato com a Pemu Sistemas."));
    return false;
}

bool TFoodCFG::CarregueConfiguracoesFood(const QString& arquivo, QStringList& comandas) {
    EstadoMain& e = frmMain();
    // The load handles events while it waits: a second load of this process waits for the first.
    for (int passo = 0; carregando_ && passo < 30; ++passo) AguardeMilissegundos(1000);
    carregando_ = true;
    // Tills loading at the same moment stagger; the marker only delays, it never blocks.
    AguardeMilissegundos(QRandomGenerator::global()->bounded(1000));
    QString marca;
    REGS_LerValor(SessaoCarga, ChaveCarga, {}, marca);
    if (!marca.isEmpty() && marca != u"0") AguardeMilissegundos(1500);
    REGS_GravarValor(SessaoCarga, ChaveCarga, {}, QString::number(e.NumeroPDV));
    const bool ok = carregueConfiguracoes(arquivo, comandas);
    carregando_ = false;
    REGS_GravarValor(SessaoCarga, ChaveCarga, {}, QStringLiteral("0"));
    return ok;
}

bool TFoodCFG::carregueConfiguracoes(const QString& arquivo, QStringList& comandas) {
    EstadoMain& e = frmMain();
    comandas.clear();
    DesligueRecursosPostoModoFood();
    LimpeConfiguracoes();
    // The load builds its lists apart and puts them in place at the end, so a reader of another
    // thread never sees a list half made; an error keeps the rows read before it.
    QList<DefinicaoMesaComanda> defs;
    QList<RegraTurno> turnos;
    QStringList usaveis;
    int32_t digitos = 0, inatividade = 60;
    const auto publique = [&] {
        QMutexLocker l(&trava_);
        definicoes_ = defs;
        regrasTurno_ = turnos;
        primeiraDefinicao_.clear();
        for (int i = 0; i < definicoes_.size(); ++i)
            if (!primeiraDefinicao_.contains(definicoes_[i].Identificacao.toUpper()))
                primeiraDefinicao_.insert(definicoes_[i].Identificacao.toUpper(), i);
        comandas_ = usaveis;
        comandasMaiusculas_.clear();
        for (const QString& c : usaveis) comandasMaiusculas_.insert(c.toUpper());
        digitosComanda_ = digitos;
        tempoMaximoInatividade_ = inatividade;
        DefinaDigitosComanda(digitos);
    };

    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas) || (linhas.size() == 1 && linhas[0].isEmpty()) || linhas.isEmpty()) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rDefinições sobre o funcionamento dos PDVs NÃO foram encontradas! Por favor, "
                                  "faça uma nova exportação de dados no módulo gerencial e tente novamente!"));
        publique();
        return false;
    }

    // The service-charge product: priced at exactly 1,00.
    QString valor;
    if (valorChaveFood(linhas, ChaveProdutoServico, valor)) ProdutoServico_Codigo = TextoToInteiro(valor);
    if (ProdutoServico_Codigo > 0) {
        RegProduto produto;
        if (!ReturnProdutoMain_ByCodigoPemu(ProdutoServico_Codigo, 0, produto)) {
            ProdutoServico_Codigo = 0;
        } else {
            ProdutoServico_IndexField = produto.leia<"INDEXFIELD">();
            cadastros().Opcoes.ProdutoServicoFood = ProdutoServico_IndexField;
            ProdutoServico_CodigoBarras = produto.leia<"CODIGOBARRA">();
            if (produto.leia<"VENDAFINAL">() != Valor::deInteiro(1)) {
                MostreErro("ATENÇÃO\r\rA configuração do produto destinado ao lançamento da taxa de serviço (" +
                           produto.leia<"DESCRICAO">().trimmed() +
                           ") está incorreta! O valor de VENDA deste produto deve ser igual a R$ 1,00. Por favor, corrija "
                           "seu cadastro no software gerencial e exporte os dados para o PDV.");
                publique();
                return false;
            }
        }
    }

    QStringList secao = secoesFood(linhas, e.NomeMaquina);
    if (secao.isEmpty()) secao = secoesFood(linhas, QStringLiteral("TODOS"));
    if (secao.isEmpty()) {
        MostreErro(QStringLiteral("ATENÇÃO - CONFIGURAÇÕES\r\rChave \"PDV=\" NÃO encontrada no arquivo de configurações para "
                                  "o funcionamento dos PDVs! Verifique as configurações no módulo gerencial e faça uma "
                                  "nova exportação de dados!"));
        publique();
        return false;
    }
    const QString arquivoIni = "FOOD_" + e.NomeMaquina + ".INI";
    if (!SaveFileFromStringList(caminho(e.PastaPrograma, arquivoIni), secao)) e.SystemLog(arquivoIni + ": arquivo não gravado");

    const auto erroLinha = [&](int indice, const QString& campo) {
        MostreErro("ATENÇÃO\rErro de configuração na linha \"" + QString::number(indice) + '"' + campo +
                   ". Leia o arquivo \"" + arquivoIni +
                   "\" para identificação do problema. Corrija-o no módulo gerencial, exporte os dados para o PDV e "
                   "tente novamente.");
        publique();
        return false;
    };

    for (int indice = 0; indice < secao.size(); ++indice) {
        QString l = secao[indice].trimmed().toUpper();
        if (l.startsWith(u';')) continue;
        l = l.section(u';', 0, 0).trimmed();
        if (l.isEmpty()) continue;
        while (l.contains(QLatin1String(" ="))) l.replace(QLatin1String(" ="), QLatin1String("="));
        if (indice == 0) {
            if (valorChaveFood(linhas, ChaveDigitos, valor) || valorChaveFood(linhas, ChaveDigitosPontos, valor))
                digitos = qBound(0, TextoToInteiro(valor), LimiteDigitos);
            if (valorChaveFood(linhas, ChaveInatividade, valor)) {
                const int32_t s = TextoToInteiro(valor);
                inatividade = s == 0 ? 0 : s < 30 ? 30 : qMin(s, 300);
            }
            continue;
        }
        if (l.startsWith(QLatin1String("TURNO "))) {
            RegraTurno t;
            t.Nome = l.mid(6).section(u'.', 0, 0).trimmed();
            if (t.Nome.isEmpty()) return erroLinha(indice, {});
            const QString resto = l.mid(6).contains(u'.') ? l.mid(6).section(u'.', 1) : QString();
            if (resto.contains(QLatin1String("PRECO_ESPECIAL="))) {
                CamposRegra r;
                QString erro;
                if (!leiaRegra(resto, r, erro)) return erroLinha(indice, erro);
                t.Tabela = r.Tabela;
                t.DiaSemana = r.DiaSemana;
                t.DataDe = r.DataDe;
                t.DataAte = r.DataAte;
                t.HoraDe = r.HoraDe;
                t.HoraAte = r.HoraAte;
            }
            turnos << t;
            continue;
        }
        if (!l.startsWith(QLatin1String("MESA ")) && !l.startsWith(QLatin1String("COMANDA "))) continue;
        const QString tipo = l.startsWith(QLatin1String("MESA ")) ? QStringLiteral("MESA") : QStringLiteral("COMANDA");
        const QString depoisBranco = l.mid(l.indexOf(u' ') + 1);
        const QString identificacao = depoisBranco.section(u'.', 0, 0).trimmed();
        if (identificacao.isEmpty()) return erroLinha(indice, {});
        const QString resto =
            depoisBranco.contains(u'.') ? depoisBranco.mid(depoisBranco.indexOf(u'.') + 1).trimmed() : QString();
        if (resto.startsWith(QLatin1String("SESSAO="))) {
            const int32_t sessao = TextoToInteiro(resto.mid(7).trimmed());
            if (sessao <= 0) continue;
            DefinicaoMesaComanda d;
            d.Identificacao = d.IndexField = identificacao;
            d.Tipo = tipo;
            d.Sessao = QString::number(sessao);
            defs << d;
        } else if (resto.startsWith(QLatin1String("COBRAR_SERVICO="))) {
            const Valor percentual = TextoToValor(resto.mid(15).trimmed());
            if (percentual <= Valor() || percentual > Valor::deInteiro(10))
                return erroLinha(indice, QStringLiteral(" (campo COBRAR_SERVICO=)"));
            if (ProdutoServico_IndexField < 1) {
                MostreErro(QStringLiteral("ATENÇÃO\rO item que deve ser lançado no cupom para cobrança da taxa de serviço "
                                          "NÃO foi definido no módulo gerencial. Defina-o, exporte os dados para o PDV e "
                                          "tente novamente."));
                publique();
                return false;
            }
            for (DefinicaoMesaComanda& d : defs)
                if (d.Identificacao == identificacao) d.PercentualServico = ValorToTexto(percentual);
        } else if (resto.contains(QLatin1String("PRECO_ESPECIAL="))) {
            CamposRegra r;
            QString erro;
            if (!leiaRegra(resto, r, erro)) return erroLinha(indice, erro);
            for (const char* chave : {"DIA_SEMANA=", "DATA_DE=", "DATA_ATE=", "HORA_DE=", "HORA_ATE=", "TABELA="})
                if (!r.presentes.contains(QLatin1String(chave)))
                    return erroLinha(indice, QStringLiteral(" (campo \"") + QLatin1String(chave) + QStringLiteral("\")"));
            // A rule of a table not defined before it is dropped.
            qsizetype base = -1;
            for (qsizetype i = 0; i < defs.size() && base < 0; ++i)
                if (mesmaMesa(defs[i].Identificacao, identificacao)) base = i;
            if (base < 0) continue;
            DefinicaoMesaComanda d = defs[base];
            d.Identificacao = d.IndexField = identificacao;
            d.Tabela = r.Tabela;
            d.DiaSemana = r.DiaSemana;
            d.DataDe = r.DataDe;
            d.DataAte = r.DataAte;
            d.HoraDe = r.HoraDe;
            d.HoraAte = r.HoraAte;
            defs << d;
            if (defs[base].Tabela.isEmpty()) defs.removeAt(base);
        } else if (resto.startsWith(QLatin1String("PRECOESPECIAL_APLICADO_NO_HORARIO_ABERTURA_CONSUMO=")) ||
                   resto.startsWith(QLatin1String("PRECO_ESPECIAL_APLICADO_NO_HORARIO_ABERTURA_CONSUMO="))) {
            const bool abertura = resto.section(u'=', 1).trimmed().startsWith(u'S');
            for (DefinicaoMesaComanda& d : defs)
                if (d.Identificacao == identificacao) d.PrecoEspAberturaConsumo = abertura ? QStringLiteral("T") : QStringLiteral("F");
        }
    }

    // Ranges become their numbers, all written to the width of the longest bound. Single
    // identifications are usable too, with or without ranges in the file.
    int largura = 0;
    for (const DefinicaoMesaComanda& d : defs)
        if (d.Identificacao.contains(u'-'))
            for (const QString& limite : d.Identificacao.split(u'-')) largura = qMax(largura, int(limite.size()));
    QSet<QString> vistas;
    const auto useComanda = [&](const QString& numero) {
        if (vistas.contains(numero.toUpper())) return;
        vistas.insert(numero.toUpper());
        usaveis << numero;
    };
    for (int i = 0; i < defs.size();) {
        const DefinicaoMesaComanda d = defs[i];
        if (d.Identificacao.size() > LimiteIdentificacao) {
            MostreErro(erroComandasIni("Comanda \"" + d.Identificacao +
                                       "\" descartada pois ultrapassa o limite de 30 caracteres para sua identificação!"));
            defs.removeAt(i);
            continue;
        }
        if (!d.Identificacao.contains(u'-')) {
            useComanda(d.Identificacao);
            ++i;
            continue;
        }
        defs.removeAt(i);
        if (largura > LimiteDigitos) {
            MostreErro(erroComandasIni(QStringLiteral(
                "Identificação numérica da comanda para geração automática (intervalo) deve possuir no máximo 14 dígitos.")));
            continue;
        }
        const int64_t de = TextoToInteiro(d.Identificacao.section(u'-', 0, 0));
        const int64_t ate = TextoToInteiro(d.Identificacao.section(u'-', 1));
        if (de <= 0 || ate <= 0 || de >= ate) continue;
        if (ate - de + 1 > LimiteIntervalo) {
            MostreErro(erroComandasIni("Linha de configuração \"" + d.Identificacao +
                                       "\" descartada pois ultrapassa o limite máximo de 10.000 comandas por intervalo!"));
            continue;
        }
        for (int64_t n = de; n <= ate; ++n) {
            DefinicaoMesaComanda gerada = d;
            gerada.Identificacao = gerada.IndexField = IntToStrZeros(largura, n);
            useComanda(gerada.Identificacao);
            defs << gerada;
        }
    }
    comandas = usaveis;
    publique();
    graveRelatorio();
    if (defs.isEmpty()) return false;
    GraveMesasComandasBD(arquivo);
    GraveFoodCFG(arquivo);
    return true;
}

const DefinicaoMesaComanda* TFoodCFG::definicao(const QString& identificacao) const {
    const auto it = primeiraDefinicao_.constFind(identificacao.trimmed().toUpper());
    return it == primeiraDefinicao_.cend() ? nullptr : &definicoes_[it.value()];
}

bool TFoodCFG::ComandaValida(QString& identificacao) const {
    if (opcoesPreVenda().CatracaAtiva) {
        int letras = 0;
        for (QChar c : identificacao)
            if (c.isLetter() || c == u' ') ++letras;
        if (letras == 1 && identificacao.mid(1) == digitosDe(identificacao)) identificacao.remove(0, 1);
    }
    QMutexLocker l(&trava_);
    if (digitosComanda_ > 0)
        identificacao = IntToStrZeros(digitosComanda_, TextoToInteiro(identificacao)).left(digitosComanda_);
    return comandasMaiusculas_.contains(identificacao.toUpper());
}

QString TFoodCFG::TipoDaMesaComanda(const QString& identificacao) const {
    QMutexLocker l(&trava_);
    const DefinicaoMesaComanda* d = definicao(identificacao);
    return d && !d->Tipo.isEmpty() ? d->Tipo : QStringLiteral("CONTA");
}

int32_t TFoodCFG::IndexFieldDaMesaComanda(const QString& identificacao) const {
    QMutexLocker l(&trava_);
    const DefinicaoMesaComanda* d = definicao(identificacao);
    return d ? TextoToInteiro(d->IndexField) : 0;
}

int32_t TFoodCFG::SessaoDaMesaComanda(const QString& identificacao) const {
    QMutexLocker l(&trava_);
    const DefinicaoMesaComanda* d = definicao(identificacao);
    return d ? TextoToInteiro(d->Sessao) : 0;
}

Valor TFoodCFG::PercentualServicoMesaComanda(const QString& identificacao) const {
    QMutexLocker l(&trava_);
    const DefinicaoMesaComanda* d = definicao(identificacao);
    return d ? TextoToValor(d->PercentualServico) : Valor();
}

bool TFoodCFG::PrecoEspecialPelaAbertura(const QString& identificacao) const {
    QMutexLocker l(&trava_);
    const DefinicaoMesaComanda* d = definicao(identificacao);
    return d && d->PrecoEspAberturaConsumo.startsWith(u'T', Qt::CaseInsensitive);
}
