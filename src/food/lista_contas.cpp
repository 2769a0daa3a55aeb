#include "food/lista_contas.h"

#include "common/calendario.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/food_cfg.h"
#include "food/mesas_bloqueadas.h"
#include "registry/employees/funcionarios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct ContaAberta {
    QString identificacao;
    QString chave;
    Valor total;
    Valor abertura;
    int32_t vendedor = 0;
    int32_t pessoas = 0;
};

QString centre(const QString& t, int largura) {
    const int esquerda = qMax(0, (largura - int(t.size())) / 2);
    return (QString(esquerda, u' ') + t).leftJustified(largura, u' ');
}

QString nomeVendedor(int32_t codigo) {
    RegFuncionario f;
    return codigo > 0 && ReturnFuncionario_ByCodigo(f, codigo) ? f.leia<"NOME">().trimmed() : QString();
}

}  // namespace

void ListaContas::MonteListaContas(int filtro, int linhas) {
    linhas_ = qMax(1, linhas);
    qdeTotal_ = qdeDisponivel_ = qdeOcupada_ = QStringLiteral("-");
    // A terminal that never identified an account has not read the usable numbers yet.
    if (FoodCFG().ComandasDisponiveis().isEmpty()) FoodCFG().CarregueComandasDisponiveis();
    QStringList lista = FoodCFG().ComandasDisponiveis();
    celulas_.clear();
    colunas_ = 1;

    QList<ContaAberta> abertas;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        if (BD().FB_OpenSQL({QStringLiteral("SELECT IDENTIFICACAO, INDEXFIELD, VALOR_TOTAL, DATAHORA_ABERTURA, VENDEDOR, "
                                            "FOOD_QDE_PESSOAS FROM DOCAUX_MAIN WHERE TIPO=0 AND STATUS=0 ORDER BY "
                                            "IDENTIFICACAO ASC")},
                            *q)) {
            for (; !q->eof(); q->proximo()) {
                ContaAberta c;
                c.identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
                c.chave = QString::number(q->campo(QStringLiteral("INDEXFIELD")).inteiro64());
                c.total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
                c.abertura = q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
                c.vendedor = q->campo(QStringLiteral("VENDEDOR")).inteiro();
                c.pessoas = q->campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro();
                abertas << c;
            }
            q->feche();
        }
    }
    qdeTotal_ = QString::number(lista.size());
    qdeOcupada_ = QString::number(abertas.size());
    qdeDisponivel_ = QString::number(lista.size() - abertas.size());

    // Accounts are stored under their number as the tills write it ("5" or "005"), the list
    // shows it as the settings spell it ("05").
    const auto mesma = [](const QString& a, const QString& b) {
        return IdentificacaoFichaPadronizada(a).compare(IdentificacaoFichaPadronizada(b), Qt::CaseInsensitive) == 0;
    };
    const auto aberta = [&](const QString& numero) {
        return std::any_of(abertas.cbegin(), abertas.cend(), [&](const ContaAberta& c) { return mesma(c.identificacao, numero); });
    };
    if (filtro == 1) lista.removeIf([&](const QString& n) { return !aberta(n); });
    else if (filtro == 2) lista.removeIf([&](const QString& n) { return aberta(n); });
    std::sort(lista.begin(), lista.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& n : lista)
        celulas_ << CelulaListaContas{QString(18, u' ') + '\n' + centre(n, 18) + '\n' + QString(18, u' '), n, n, false};
    colunas_ = qMax(1, int((celulas_.size() + linhas_ - 1) / linhas_));

    const Valor agora = DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual());
    for (const ContaAberta& c : abertas) {
        for (CelulaListaContas& celula : celulas_) {
            if (celula.ocupada || !mesma(celula.numero, c.identificacao)) continue;
            const int64_t segundos = (agora - c.abertura).parteInteira();
            const QString tempo = segundos > 21600 ? QStringLiteral(">360min") : QString::number(qMax<int64_t>(0, segundos / 60)) + "min";
            const QString pessoas = QString::number(c.pessoas) + (c.pessoas < 2 ? " pessoa" : " pessoas");
            celula.texto = ("R$ " + ValorToTextoMilhar(2, c.total)).leftJustified(10, u' ') + tempo.rightJustified(8, u' ') +
                           '\n' + centre(celula.numero + "  " + pessoas, 20) + '\n' +
                           nomeVendedor(c.vendedor).leftJustified(18, u' ').left(18);
            celula.valor = c.chave;
            celula.ocupada = true;
            break;
        }
    }
    contasAbertas_.clear();
    chavesContasAbertas_.clear();
    for (const ContaAberta& c : abertas) {
        contasAbertas_ << c.identificacao;
        chavesContasAbertas_ << c.chave;
    }
}

CelulaListaContas ListaContas::celula(int coluna, int linha) const {
    if (coluna < 0 || linha < 0 || linha >= linhas_) return {};
    return celulas_.value(coluna * linhas_ + linha);
}

bool ListaContas::Clique(int coluna, int linha) {
    if (cliqueTomado_ || fechado_) return false;
    cliqueTomado_ = true;
    const CelulaListaContas c = celula(coluna, linha);
    if (c.valor.isEmpty()) return false;
    if (c.ocupada) {
        const int64_t chave = c.valor.toLongLong();
        if (chave <= 0 || !chavesContasAbertas_.contains(c.valor)) return false;
        if (FichaEmUsoNoutroPDV(c.numero, true)) return false;
        if (MesaComandaBloqueada(QString::number(FoodCFG().SessaoDaMesaComanda(c.numero)), c.numero)) return false;
        escolhida_ = ContaEscolhida{chave, c.numero, false};
    } else {
        if (FichaEmUsoNoutroPDV(c.valor, true)) return false;
        if (MesaComandaBloqueada(QString::number(FoodCFG().SessaoDaMesaComanda(c.valor)), c.valor)) return false;
        const int64_t chave = CrieFichaConsumo(vendedor_, IdentificacaoFichaPadronizada(c.valor));
        if (chave <= 0) return false;
        escolhida_ = ContaEscolhida{chave, c.valor, true};
    }
    fechado_ = true;
    return true;
}

void ListaContas::Feche() {
    escolhida_ = ContaEscolhida();
    fechado_ = true;
}

// --- The window ---------------------------------------------------------------------------

TfrmPV_ListaContas::TfrmPV_ListaContas(ListaContas& logica, QWidget* sobre)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setFont(FonteArial(14));
    setStyleSheet(QStringLiteral("TfrmPV_ListaContas { background: black; } QLabel { color: white; }"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);
    auto* topo = new QHBoxLayout;
    titulo_ = new QLabel(QStringLiteral("Lista de contas/mesas"), this);
    titulo_->setFont(FonteArial(20, true));
    topo->addWidget(titulo_, 1);
    const auto contagem = [&](const QString& legenda, QLabel*& rotulo, const char* cor) {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(new QLabel(legenda, this), 0, Qt::AlignCenter);
        rotulo = new QLabel(QStringLiteral("-"), this);
        rotulo->setFont(FonteArial(20, true));
        rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cor)));
        rotulo->setCursor(Qt::PointingHandCursor);
        rotulo->installEventFilter(this);
        coluna->addWidget(rotulo, 0, Qt::AlignCenter);
        topo->addLayout(coluna);
    };
    contagem(QStringLiteral("Total"), total_, "silver");
    contagem(QStringLiteral("Disponíveis"), disponiveis_, "lime");
    contagem(QStringLiteral("Ocupadas"), ocupadas_, "red");
    fechar_ = new QLabel(QStringLiteral("x"), this);
    fechar_->setObjectName(QStringLiteral("btnClose"));
    fechar_->setFont(FonteArial(24, true));
    fechar_->setCursor(Qt::PointingHandCursor);
    fechar_->installEventFilter(this);
    titulo_->installEventFilter(this);
    topo->addWidget(fechar_, 0, Qt::AlignTop);
    raiz->addLayout(topo);

    grade_ = new QTableWidget(this);
    grade_->setObjectName(QStringLiteral("bLista"));
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionMode(QAbstractItemView::NoSelection);
    grade_->setFocusPolicy(Qt::NoFocus);
    grade_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the rows that fit do not change as it comes and goes.
    grade_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(17);
    f.setBold(true);
    grade_->setFont(f);
    grade_->viewport()->installEventFilter(this);
    raiz->addWidget(grade_, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(5000);
    connect(timer_, &QTimer::timeout, this, [this] { monte(filtro_); });
    timer_->start();

    // Over the given area, else over the whole screen: the tables must be seen at a glance.
    if (sobre) {
        setGeometry(QRect(sobre->mapToGlobal(QPoint(0, 0)), sobre->size()));
    } else {
        const QWidget* janela = QApplication::activeWindow();
        const QScreen* tela = janela ? janela->screen() : QGuiApplication::primaryScreen();
        if (tela) setGeometry(tela->availableGeometry());
        else CentralizeForm(this);
    }
}

void TfrmPV_ListaContas::monte(int filtro) {
    filtro_ = filtro;
    const int linhas = qMax(1, grade_->viewport()->height() / ListaContas::AlturaCelula);
    logica_.MonteListaContas(filtro, linhas);
    sincronize();
}

void TfrmPV_ListaContas::resizeEvent(QResizeEvent* evento) {
    FormularioModal::resizeEvent(evento);
    monte(filtro_);
}

void TfrmPV_ListaContas::sincronize() {
    total_->setText(logica_.qdeTotal());
    disponiveis_->setText(logica_.qdeDisponivel());
    ocupadas_->setText(logica_.qdeOcupada());
    grade_->clear();
    grade_->setColumnCount(logica_.colunas());
    grade_->setRowCount(logica_.linhas());
    for (int c = 0; c < logica_.colunas(); ++c) {
        grade_->setColumnWidth(c, ListaContas::LarguraCelula);
        for (int r = 0; r < logica_.linhas(); ++r) {
            grade_->setRowHeight(r, ListaContas::AlturaCelula);
            const CelulaListaContas celula = logica_.celula(c, r);
            if (celula.valor.isEmpty()) continue;
            auto* item = new QTableWidgetItem(celula.texto);
            item->setBackground(celula.ocupada ? QColor(128, 0, 0) : QColor(0, 128, 0));
            item->setForeground(Qt::white);
            grade_->setItem(r, c, item);
        }
    }
    if (logica_.fechado() && isVisible()) done(logica_.escolhida().chave > 0 ? 1 : -1);
}

bool TfrmPV_ListaContas::eventFilter(QObject* objeto, QEvent* evento) {
    // The grid's height settles only once the window is laid out: as many rows as it holds.
    if (objeto == grade_->viewport() && evento->type() == QEvent::Resize &&
        qMax(1, grade_->viewport()->height() / ListaContas::AlturaCelula) != logica_.linhas())
        monte(filtro_);
    if (evento->type() == QEvent::MouseButtonPress) {
        if (objeto == grade_->viewport()) {
            const QPoint p = static_cast<QMouseEvent*>(evento)->position().toPoint();
            logica_.Clique(grade_->columnAt(p.x()), grade_->rowAt(p.y()));
            sincronize();
            return true;
        }
        if (objeto == fechar_) {
            logica_.Feche();
            sincronize();
            return true;
        }
        if (objeto == titulo_ || objeto == total_) monte(0);
        else if (objeto == disponiveis_) monte(2);
        else if (objeto == ocupadas_) monte(1);
        if (objeto == titulo_ || objeto == total_ || objeto == disponiveis_ || objeto == ocupadas_) return true;
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmPV_ListaContas::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F5) {
        monte(0);
        return;
    }
    if (evento->key() == Qt::Key_F4) return;
    if (evento->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmPV_ListaContas::escape() {
    logica_.Feche();
    sincronize();
}

ContaEscolhida TfrmPV_ListaContas::MostreListaContas(int32_t vendedor, QWidget* sobre) {
    ListaContas logica(vendedor);
    logica.MonteListaContas(0, 6);
    TfrmPV_ListaContas tela(logica, sobre);
    operador().exibaModal(tela, QLatin1String(Nome));
    return logica.escolhida();
}
