#include "cheques/historico_cheques.h"

#include "common/calendario.h"
#include "common/codigos_barras.h"
#include "common/operador.h"
#include "common/valores.h"
#include "server/links/frm_server.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString campoHistorico(const QStringList& c, int i) { return i < c.size() ? c[i].trimmed() : QString(); }
int32_t diaHistorico(const QStringList& c, int i) { return TextoToInteiro(campoHistorico(c, i)); }
Valor valorHistorico(const QStringList& c, int i) { return TextoToValor(campoHistorico(c, i)); }

// Program day numbers as DD/MM/YY; nothing for 0.
QString dataHistorico(int32_t dia) {
    if (dia <= 0) return {};
    const QString d = DiaSerialToData(dia);
    return d.left(6) + d.right(2);
}

QList<QStringList> ordenadosHistorico(QList<QStringList> l, int campo) {
    std::stable_sort(l.begin(), l.end(), [campo](const QStringList& a, const QStringList& b) {
        return diaHistorico(a, campo) < diaHistorico(b, campo);
    });
    return l;
}

// The key: bank (3), branch (4), account (10), then the cheque number.
struct ChaveHistorico {
    QString banco, agencia, conta, numero;
};
ChaveHistorico chaveHistorico(const QString& k) {
    return {k.mid(0, 3), k.mid(3, 4), k.mid(7, 10), k.mid(17)};
}

QString numeroComDigito(const QString& numero) {
    return numero + u'-' + QString::number(ReturnDigitoModulo11Seis(TextoToInteiro(numero)));
}

void acrescenteDistinto(QStringList& lista, const QString& texto) {
    if (!texto.isEmpty() && !lista.contains(texto)) lista << texto;
}

QString milhar(Valor v) { return ValorToTextoMilhar(2, v); }

}  // namespace

HistoricoChequesTela::HistoricoChequesTela(const HistoricoCheque& h, bool controleAvancado, const QString& aberto) {
    codigoConsulta = QStringLiteral("Código da consulta: ") +
                     (h.codigoConsulta > 0 ? ValorToTextoMilhar(0, Valor::deInteiro(h.codigoConsulta)) : QStringLiteral("(N/D)"));
    const auto cheque = [this](const QStringList& c) {
        const ChaveHistorico k = chaveHistorico(campoHistorico(c, 1));
        const int32_t deposito = diaHistorico(c, 11);
        recebidos << LinhaHistoricoCheque{{dataHistorico(diaHistorico(c, 9)), dataHistorico(diaHistorico(c, 10)),
                                           deposito > 0 ? dataHistorico(deposito) : QStringLiteral("--"),
                                           campoHistorico(c, 8), k.banco, k.agencia, k.conta, numeroComDigito(k.numero),
                                           ValorToTexto(valorHistorico(c, 12)),
                                           campoHistorico(c, 15) + u'.' + campoHistorico(c, 16), campoHistorico(c, 14)},
                                          deposito <= 0};
        acrescenteDistinto(nomes, campoHistorico(c, 17));
        acrescenteDistinto(placas, campoHistorico(c, 18));
        acrescenteDistinto(enderecos, campoHistorico(c, 19));
        acrescenteDistinto(telefones, campoHistorico(c, 20));
    };
    for (const QStringList& c : ordenadosHistorico(h.recebidos, 9)) cheque(c);
    for (const QStringList& c : ordenadosHistorico(h.aReceber, 9)) cheque(c);
    const auto devolvido = [this](const QStringList& c) {
        const ChaveHistorico k = chaveHistorico(campoHistorico(c, 1));
        const auto seMaior = [&c](int i, bool dia) {
            if (diaHistorico(c, i) <= 0) return QString();
            return dia ? dataHistorico(diaHistorico(c, i)) : campoHistorico(c, i);
        };
        devolvidos << LinhaHistoricoCheque{{dataHistorico(diaHistorico(c, 3)), dataHistorico(diaHistorico(c, 6)),
                                            ValorToTexto(valorHistorico(c, 17)), campoHistorico(c, 9), seMaior(10, true),
                                            seMaior(13, true), seMaior(14, false), seMaior(18, true), k.banco, k.agencia,
                                            k.conta, numeroComDigito(k.numero),
                                            campoHistorico(c, 24) + u'.' + campoHistorico(c, 25), campoHistorico(c, 23)},
                                           !HistoricoCheque::Quitado(c)};
        acrescenteDistinto(nomes, campoHistorico(c, 26));
        acrescenteDistinto(placas, campoHistorico(c, 27));
        acrescenteDistinto(enderecos, campoHistorico(c, 28));
        acrescenteDistinto(telefones, campoHistorico(c, 29));
    };
    for (const QStringList& c : ordenadosHistorico(h.devolvidosRecebidos, 3)) devolvido(c);
    for (const QStringList& c : ordenadosHistorico(h.devolvidos, 3)) devolvido(c);
    for (const QStringList& p : h.passagens)
        passagens << LinhaHistoricoCheque{{campoHistorico(p, 4) + u' ' + campoHistorico(p, 5),
                                           campoHistorico(p, 2) + u'.' + campoHistorico(p, 3), campoHistorico(p, 1)},
                                          valorHistorico(p, 8).bruto() > 0 || valorHistorico(p, 9).bruto() > 0 ||
                                              campoHistorico(p, 10) == u"T"};
    qdeRecebidos = QString::number(h.recebidos.size()), totalRecebidos = milhar(h.totalRecebido);
    qdeAReceber = QString::number(h.aReceber.size()), totalAReceber = milhar(h.totalAReceber);
    qdeDevolvidos = QString::number(h.devolvidos.size()), totalDevolvidos = milhar(h.totalDevolvido);
    qdeRecuperado = QString::number(h.devolvidosRecebidos.size()), totalRecuperado = milhar(h.totalRecuperado);
    listaNegra = h.listaNegra;
    escura = h.totalDevolvido.bruto() > 0 || h.restricao;
    consta = escura || h.listaNegra;
    if (controleAvancado) {
        limitesVisiveis = true;
        valorMaximoPorCheque = h.valorMaximoFolha.bruto() > 0 ? milhar(h.valorMaximoFolha) : QStringLiteral("N/D");
        limiteDeCredito = milhar(h.saldoCompras);
        if (!aberto.isEmpty()) chequesEmAbertoNoPDV = aberto;
        restricoes = h.restricoes.trimmed();
        if (!restricoes.isEmpty() && !consta) textoNadaConsta = QStringLiteral("NÃO AUTORIZADO");
    }
    if (h.autorizadoGerente) textoNadaConsta = QStringLiteral("AUTORIZADO PELO GERENTE");
}

bool HistoricoChequesTela::F3() {
    if (pagina_ > 0) --pagina_;
    return false;
}

bool HistoricoChequesTela::F4() {
    if (pagina_ == 1) return true;
    ++pagina_;
    return false;
}

bool HistoricoChequesTela::Esc() { return pagina_ == 1; }

namespace {

QTableWidget* gradeHistorico(QWidget* pai, const char* nome, const QStringList& cabecalhos,
                             const QList<LinhaHistoricoCheque>& linhas) {
    auto* g = new QTableWidget(int(linhas.size()), int(cabecalhos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(cabecalhos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->setMinimumWidth(620);
    for (int i = 0; i < linhas.size(); ++i)
        for (int k = 0; k < cabecalhos.size() && k < linhas[i].colunas.size(); ++k) {
            auto* item = new QTableWidgetItem(linhas[i].colunas[k]);
            item->setForeground(linhas[i].destacada ? QColor(Qt::red) : QColor(Qt::darkGray));
            g->setItem(i, k, item);
        }
    return g;
}

QListWidget* listaHistorico(QWidget* pai, const char* nome, const QStringList& linhas) {
    auto* l = new QListWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->addItems(linhas);
    return l;
}

QStringList cabecalhosHistorico(std::initializer_list<const char*> nomes) {
    QStringList l;
    for (const char* n : nomes) l << QString::fromUtf8(n);
    return l;
}

}  // namespace

TfrmVendas_HistoricoCheques::TfrmVendas_HistoricoCheques(HistoricoChequesTela& logica, QWidget* parent)
    : QDialog(parent), logica_(logica) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Histórico de cheques"));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);
    topo->addWidget(new QLabel(QStringLiteral("  Histório de cheques emitidos"), this));
    topo->addWidget(new QLabel(logica.codigoConsulta, this));
    if (logica.listaNegra) {
        auto* negra = new QLabel(QStringLiteral("RECEBIMENTO DE CHEQUES NÃO AUTORIZADO!!!  ENCAMINHE O CLIENTE À "
                                                "ADMINISTRAÇÃO PARA MAIORES INFORMAÇÕES."), this);
        negra->setObjectName(QStringLiteral("pnListaNegra"));
        negra->setWordWrap(true);
        raiz->addWidget(negra);
    }
    paginas_ = new QStackedWidget(this);
    raiz->addWidget(paginas_);

    auto* cheques = new QWidget(paginas_);
    auto* c = new QVBoxLayout(cheques);
    c->addWidget(new QLabel(QStringLiteral("Cheques recebidos e à receber :"), cheques));
    c->addWidget(gradeHistorico(cheques, "ListaCHRec",
                                cabecalhosHistorico({"Emissão", "Dt.prev", "Depósito", "Tipo", "Bco", "Ag", "Conta",
                                                     "Cheque", "Valor", "Empresa", ""}),
                                logica.recebidos));
    auto* totais = new QFormLayout;
    c->addLayout(totais);
    totais->addRow(logica.qdeRecebidos + QStringLiteral(" Cheque(s) RECEBIDO(s) totalizando R$"),
                   new QLabel(logica.totalRecebidos, cheques));
    totais->addRow(logica.qdeAReceber + QStringLiteral(" Cheque(s) À RECEBER totalizando R$"),
                   new QLabel(logica.totalAReceber, cheques));
    c->addWidget(new QLabel(QStringLiteral("Cheques devolvidos e recuperados :"), cheques));
    c->addWidget(gradeHistorico(cheques, "ListaCHDev",
                                cabecalhosHistorico({"Emissão", "Dt.dev.", "Valor R$", "Al", "Reap.", "2a.Dev", "Al",
                                                     "Recto.", "Bco", "Ag", "Conta", "Cheque", "Empresa", ""}),
                                logica.devolvidos));
    auto* totaisDev = new QFormLayout;
    c->addLayout(totaisDev);
    totaisDev->addRow(logica.qdeDevolvidos + QStringLiteral(" Cheque(s) DEVOLVIDO(s) totalizando R$"),
                      new QLabel(logica.totalDevolvidos, cheques));
    totaisDev->addRow(logica.qdeRecuperado + QStringLiteral(" Cheque(s) RECUPERADO(s) totalizando R$"),
                      new QLabel(logica.totalRecuperado, cheques));
    if (logica.limitesVisiveis) {
        totaisDev->addRow(QStringLiteral("Valor máximo por folha de cheque: R$"), new QLabel(logica.valorMaximoPorCheque, cheques));
        totaisDev->addRow(QStringLiteral("Limite de crédito rotativo: R$"), new QLabel(logica.limiteDeCredito, cheques));
        totaisDev->addRow(QStringLiteral("Em aberto no PDV: R$"), new QLabel(logica.chequesEmAbertoNoPDV, cheques));
        if (!logica.restricoes.isEmpty()) c->addWidget(new QLabel(logica.restricoes, cheques));
    }
    auto* veredito = new QLabel(logica.consta ? QStringLiteral("CONSTA\nRecebimento de cheques NÃO AUTORIZADO!")
                                              : logica.textoNadaConsta + QStringLiteral("\nNenhum cheque devolvido!"),
                                cheques);
    veredito->setObjectName(logica.consta ? QStringLiteral("pnConsta") : QStringLiteral("pnNadaConsta"));
    veredito->setStyleSheet(logica.consta || logica.textoNadaConsta != QLatin1String("NADA CONSTA")
                                ? QStringLiteral("color: white; background: maroon")
                                : QStringLiteral("color: white; background: green"));
    c->addWidget(veredito);
    c->addWidget(new QLabel(QStringLiteral("F4 - Avançar"), cheques));
    paginas_->addWidget(cheques);

    auto* nomes = new QWidget(paginas_);
    auto* n = new QVBoxLayout(nomes);
    n->addWidget(new QLabel(QStringLiteral("Cheques : Dados vinculados ao documento consultado"), nomes));
    auto* listas = new QFormLayout;
    n->addLayout(listas);
    listas->addRow(QStringLiteral("Nome(s)"), listaHistorico(nomes, "bLista_Nomes", logica.nomes));
    listas->addRow(QStringLiteral("Placa(s)"), listaHistorico(nomes, "bLista_Placas", logica.placas));
    listas->addRow(QStringLiteral("Telefone(s)"), listaHistorico(nomes, "bLista_Telefones", logica.telefones));
    listas->addRow(QStringLiteral("Endereço(s)"), listaHistorico(nomes, "bLista_Enderecos", logica.enderecos));
    n->addWidget(new QLabel(QStringLiteral("Últimas consultas realizadas (passagem)"), nomes));
    n->addWidget(gradeHistorico(nomes, "bLista_Passagens",
                                cabecalhosHistorico({"Data e hora", "Local", "Código consulta"}), logica.passagens));
    n->addWidget(new QLabel(QStringLiteral("F3 - Anterior    F4 - Avançar"), nomes));
    paginas_->addWidget(nomes);
}

void TfrmVendas_HistoricoCheques::keyPressEvent(QKeyEvent* e) {
    bool fecha = false;
    if (e->key() == Qt::Key_F3 || e->key() == Qt::Key_F4) {
        if (e->modifiers() != Qt::NoModifier) return;
        fecha = e->key() == Qt::Key_F3 ? logica_.F3() : logica_.F4();
    } else if (e->key() == Qt::Key_Escape) {
        fecha = logica_.Esc();
        if (!fecha) return;
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    } else {
        return QDialog::keyPressEvent(e);
    }
    if (fecha) return done(1);
    paginas_->setCurrentIndex(logica_.pagina());
}

void ExibaHistoricoCheques(const HistoricoCheque& h, bool controleAvancado, const QString& aberto) {
    static bool aberta = false;
    if (aberta) return;
    aberta = true;
    HistoricoChequesTela logica(h, controleAvancado, aberto);
    TfrmVendas_HistoricoCheques janela(logica);
    operador().exibaModal(janela, QString::fromLatin1(TfrmVendas_HistoricoCheques::NomeForma));
    aberta = false;
}
