// The comanda query: free or with consumption, only comandas opened in the last twelve hours,
// the number as stored; the answer shown, waited on, then cleared for the next number.
#include "contas_teste.h"

#include "food/consulta_comanda.h"
#include "food/frmficha_consulta.h"
#include "support/operador_roteirizado.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ConsultaComandaTest : public ContasTeste {
protected:
    // An account opened that many seconds ago.
    static void conta(int chave, const char* identificacao, int segundosAtras, int status, const char* total) {
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, MODULO_ORIGEM, DATAHORA_ABERTURA, "
                                           "IDENTIFICACAO, STATUS, DAV_DESTINO, VALOR_TOTAL, CHECKSUM) values (%1, '0', 0, %2, "
                                           "'%3', %4, 0, %5, 0)")
                                .arg(chave)
                                .arg((ReturnSegundosAgora() - Valor::deInteiro(segundosAtras)).parteInteira())
                                .arg(QLatin1String(identificacao))
                                .arg(status)
                                .arg(QLatin1String(total)));
    }
    OperadorRoteirizado operador;
};

TEST_F(ConsultaComandaTest, LiberadaOuComConsumoPeloNumeroComoGravado) {
    conta(1, "12", 3600, 0, "37.5");
    conta(2, "0007", 60, 0, "10");
    conta(3, "30", 13 * 3600, 0, "99");  // opened yesterday, left open
    conta(4, "41", 60, 9, "15");        // cancelled
    struct Caso {
        const char* digitado;
        const char* resultado;
        const char* consumo;
    } casos[] = {
        {"12", "Existe consumo", "R$ 37,50"}, {"0007", "Existe consumo", "R$ 10,00"}, {"7", "Comanda liberada", ""},
        {"30", "Comanda liberada", ""},       {"41", "Comanda liberada", ""},         {"5", "Comanda liberada", ""},
    };
    ConsultaComanda c(false);
    QStringList mostrados;
    QList<int> esperas;
    c.mostre = [&] { mostrados << c.textoResultado() + "|" + c.consumo() + "|" + c.texto(); };
    c.aguarde = [&](int ms) { esperas << ms; };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        mostrados.clear();
        c.digite(QString::fromLatin1(caso.digitado) + "a-");
        EXPECT_EQ(c.texto(), QString::fromLatin1(caso.digitado));
        c.Consulte();
        EXPECT_EQ(mostrados, (QStringList{QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(caso.resultado),
                                                                          QString::fromUtf8(caso.consumo),
                                                                          QString::fromLatin1(caso.digitado)),
                                          "||"}));
    }
    EXPECT_EQ(esperas, QList<int>(6, 2000));
    EXPECT_TRUE(operador.pedidos().isEmpty());

    // Nothing or zero typed: asked for a number, nothing queried.
    for (const char* t : {"", "0"}) {
        operador.responda(mrOk);
        c.digite(QString::fromLatin1(t));
        c.Consulte();
    }
    ASSERT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(operador.pedidos()[1].texto, "Informe um valor válido para realizar a consulta");
    EXPECT_EQ(esperas.size(), 6);
}

// The window answers Enter in its box and closes by its "X".
TEST_F(ConsultaComandaTest, AJanelaConsultaPeloEnterEFechaPeloX) {
    conta(1, "12", 60, 0, "8");
    QStringList vistos;
    operador.conduza(TfrmFicha_Consulta::Nome, [&vistos](QDialog& d) {
        auto& tela = static_cast<TfrmFicha_Consulta&>(d);
        tela.logica().aguarde = [&vistos, &tela](int) {
            vistos << tela.findChild<QLabel*>("lbResultado")->text();
        };
        auto* id = tela.findChild<QLineEdit*>("ID");
        id->setText("12");
        tela.logica().digite("12");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(id, &enter);
        EXPECT_TRUE(id->text().isEmpty());
        tela.findChild<QPushButton*>()->click();
        EXPECT_TRUE(tela.logica().fechada());
        return 1;
    });
    ExecuteConsultaComanda(false);
    EXPECT_EQ(vistos, QStringList{"Existe consumo"});
}

}  // namespace
