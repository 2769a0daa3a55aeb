// The production characteristics pick list: the item's choice marked on opening (its free text
// in the "MANUAL" row), Space and the manual panel, and the choice returned with the free text
// first and never longer than the stored 200 characters.
#include "food/caracteristicas_producao.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

const QStringList Disponiveis{"MANUAL", "SEM CEBOLA", "BEM PASSADO", "AO PONTO"};

QString marcas(const CaracteristicasProducao& c) {
    QString r;
    for (const auto& l : c.linhas()) r += l.marcada ? u'x' : u'.';
    return r;
}

TEST(CaracteristicasProducao, AberturaMarcaAEscolhaDoItem) {
    struct Caso {
        QStringList escolhidas;
        const char* marcas;
        const char* manual;
    } casos[] = {
        {{""}, "....", ""},
        {{"SEM CEBOLA", "AO PONTO"}, ".x.x", ""},
        {{"SEM SAL", "BEM PASSADO"}, "x.x.", "SEM SAL"},
    };
    for (const Caso& c : casos) {
        CaracteristicasProducao p(c.escolhidas, Disponiveis);
        EXPECT_EQ(marcas(p), QString::fromLatin1(c.marcas));
        EXPECT_EQ(p.textoManual(), QString::fromLatin1(c.manual));
    }
}

TEST(CaracteristicasProducao, EspacoPainelManualEConfirmacao) {
    OperadorRoteirizado operador;
    CaracteristicasProducao p({""}, Disponiveis);
    p.selecione(1);
    p.Espaco();  // SEM CEBOLA, the cursor moves on
    EXPECT_EQ(p.linhaAtual(), 2);
    p.selecione(0);
    p.Espaco();  // MANUAL opens the panel
    EXPECT_TRUE(p.painelManual());
    EXPECT_FALSE(p.Confirme());
    p.digiteDescricao("  sem sal\r\nbem quente ");
    p.RegistreManual();
    EXPECT_EQ(p.textoManual(), "sem sal bem quente");
    EXPECT_EQ(marcas(p), "xx..");
    ASSERT_TRUE(p.Confirme());
    EXPECT_EQ(p.resultado(), (QStringList{"sem sal bem quente", "SEM CEBOLA"}));

    // The panel left empty unmarks the row; unmarking the row discards the text.
    CaracteristicasProducao q({"SEM SAL"}, Disponiveis);
    q.selecione(0);
    q.Espaco();
    EXPECT_EQ(q.textoManual(), "");
    EXPECT_EQ(q.linhaAtual(), 1);
    q.selecione(0);
    q.Espaco();
    EXPECT_TRUE(q.painelManual());
    EXPECT_EQ(q.descricao(), "");
    q.CanceleManual();
    EXPECT_EQ(marcas(q), "....");
    ASSERT_TRUE(q.Confirme());
    EXPECT_TRUE(q.resultado().isEmpty());
}

TEST(CaracteristicasProducao, DuzentosCaracteresNoMaximo) {
    OperadorRoteirizado operador;
    for (const int tamanho : {188, 189}) {  // the joined length less 12: 200 and 201
        SCOPED_TRACE(tamanho);
        // The free text, then "SEM CEBOLA": each followed by two separator bytes.
        CaracteristicasProducao p({QString(tamanho - 2, u'A'), "SEM CEBOLA"}, Disponiveis);
        const bool cabe = tamanho + 12 <= 200;
        if (!cabe) operador.responda(mrOk);
        EXPECT_EQ(p.Confirme(), cabe);
        EXPECT_EQ(p.resultado().size(), cabe ? 2 : 0);
    }
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("A descrição MANUAL digitada é muito grande!"));
}

TEST(CaracteristicasProducao, ODialogoDevolveAEscolhaSoConfirmada) {
    OperadorRoteirizado operador;
    QStringList escolhidas{""};
    EXPECT_FALSE(SelecioneCaracteristicas(escolhidas, {}));
    operador.conduza(TfrmProdutos_CaracteristicasProducao_DropList::Nome, [](QDialog& d) {
        auto& l = static_cast<TfrmProdutos_CaracteristicasProducao_DropList&>(d).logica();
        l.Clique(3);
        l.Cancele();
        return 0;
    });
    EXPECT_FALSE(SelecioneCaracteristicas(escolhidas, Disponiveis));
    EXPECT_EQ(escolhidas, QStringList{""});
    operador.conduza(TfrmProdutos_CaracteristicasProducao_DropList::Nome, [](QDialog& d) {
        auto& l = static_cast<TfrmProdutos_CaracteristicasProducao_DropList&>(d).logica();
        l.Clique(3);
        l.Confirme();
        return 1;
    });
    EXPECT_TRUE(SelecioneCaracteristicas(escolhidas, Disponiveis));
    EXPECT_EQ(escolhidas, QStringList{"AO PONTO"});
}

}  // namespace
